/*
 * Keeps a tree of controls and the Qt widgets that show them in step. Properties are stored in the
 * control and passed on to the widget if there is one; CreateHandle applies them to each new
 * widget. Creation runs from parent to children, and destroying a widget takes the children's
 * widgets with it, which their QPointers notice by turning null.
 */
#include "platform/controls/TWinControl.h"

#include "platform/controls/WindowStyles.h"
#include "platform/text/Utf8.h"

#include <algorithm>

TWinControl::TWinControl(QObject* owner) : QObject(owner) {}

TWinControl::~TWinControl()
{
    // Children can be destroyed after this control, and their SetParent(nullptr) would then reach
    // into a list that is gone.
    for (TWinControl* control : FControls)
        control->FParent = nullptr;
    SetParent(nullptr);
    // Without a parent, SetParent returned early and the window is still there.
    DestroyHandle();
}

void TWinControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    if (FParent)
        std::erase(FParent->FControls, this);
    DestroyHandle();
    FParent = parent;
    if (FParent) {
        FParent->FControls.push_back(this);
        if (FParent->HandleAllocated())
            CreateHandle();
    }
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (HandleAllocated())
        FHandle->setGeometry(left, top, width, height);
}

void TWinControl::SetAccessibleName(const std::string& name)
{
    FAccessibleName = name;
    if (HandleAllocated())
        FHandle->setAccessibleName(Utf8ToQString(FAccessibleName));
}

void TWinControl::SetTabOrder(int tabOrder)
{
    FTabOrder = tabOrder;
    if (FParent)
        FParent->UpdateTabOrder();
}

QWidget* TWinControl::Handle()
{
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded()
{
    if (!HandleAllocated())
        CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& params)
{
    params.Style = WS_CHILD | WS_VISIBLE;
    params.X = FLeft;
    params.Y = FTop;
    params.Width = FWidth;
    params.Height = FHeight;
}

void TWinControl::RecreateWnd()
{
    if (!HandleAllocated())
        return;
    DestroyHandle();
    CreateHandle();
}

void TWinControl::DestroyHandle()
{
    // The QPointer clears itself; with no window this deletes null, which does nothing.
    delete FHandle.data();
}

void TWinControl::CreateHandle()
{
    // Making the parent's window makes its children's windows, this one's included.
    QWidget* parentWidget = FParent ? FParent->Handle() : nullptr;
    // The parent's CreateHandle may just have made this window through its loop over FControls;
    // going on would make a second one.
    if (HandleAllocated())
        return;
    TCreateParams params;
    CreateParams(params);
    FHandle = CreateWindowHandle(params, parentWidget);
    FHandle->setObjectName(QString::fromStdString(FName));
    FHandle->setAccessibleName(Utf8ToQString(FAccessibleName));
    FHandle->setGeometry(params.X, params.Y, params.Width, params.Height);
    if (parentWidget && (params.Style & WS_VISIBLE))
        FHandle->show();

    // FHandle must be set by now: each child asks for this control's Handle() again.
    for (TWinControl* control : FControls)
        control->HandleNeeded();
    UpdateTabOrder();
    if (FParent)
        FParent->UpdateTabOrder();
}

// Qt's focus chain follows the order in which widgets were made; a re-created window would
// otherwise go to its end.
void TWinControl::UpdateTabOrder()
{
    std::vector<TWinControl*> ordered;
    for (TWinControl* control : FControls)
        if (control->HandleAllocated())
            ordered.push_back(control);
    // Stable, so controls with equal tab orders keep their order in FControls.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->FTabOrder < b->FTabOrder; });
    for (std::size_t i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1]->FHandle, ordered[i]->FHandle);
}
