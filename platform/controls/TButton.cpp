#include "platform/controls/TButton.h"

#include "platform/controls/WindowStyles.h"
#include "platform/events/Dispatch.h"
#include "platform/text/Utf8.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

// A push button that Enter clicks as well as Space when it has the focus. (Qt's push button
// takes Enter only as a default button, and the form has none.)
class TButtonWindow final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            QPushButton::keyPressEvent(event);
            return;
        }
        // Held down, Enter clicks once, as Space does.
        if (!event->isAutoRepeat())
            click();
        event->accept();
    }
};

} // namespace

TButton::TButton(QObject* owner) : TWinControl(owner) {}

void TButton::SetCaption(const std::string& caption)
{
    FCaption = caption;
    if (auto* button = static_cast<QPushButton*>(AllocatedHandle()))
        button->setText(Utf8ToQString(FCaption));
}

void TButton::Click()
{
    if (FOnClick)
        FOnClick(this);
}

void TButton::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    params.WinClassName = "BUTTON";
    params.Style |= WS_TABSTOP;
}

QWidget* TButton::CreateWindowHandle(const TCreateParams& params, QWidget* parent)
{
    auto* button = new TButtonWindow(Utf8ToQString(FCaption), parent);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy((params.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(button, &QPushButton::clicked, this, [this] { Dispatch(this, [this] { Click(); }); });
    return button;
}
