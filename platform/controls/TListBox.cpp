#include "platform/controls/TListBox.h"

#include "platform/controls/ListAccessibility.h"
#include "platform/controls/ListBoxItemDelegate.h"
#include "platform/controls/WindowStyles.h"
#include "platform/events/Dispatch.h"

#include <QKeyEvent>
#include <QListView>
#include <QPointer>

namespace {

// The list box's window: a list view that moves and selects as a native list box does, and
// offers each key to the list box's OnKeyDown first.
class TListBoxWindow final : public QListView {
public:
    TListBoxWindow(TListBox& listBox, QWidget* parent) : QListView(parent), FListBox(listBox) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (const TKeyEvent& onKeyDown = FListBox.OnKeyDown()) {
            int key = event->key();
            // The handler may do anything, even re-create the list box's window.
            const QPointer<QListView> self(this);
            Dispatch(&FListBox, [&] { onKeyDown(&FListBox, key, event->modifiers()); });
            if (!self || key == 0) {
                event->accept();
                return;
            }
        }
        if (SelectsMarkedRow(*event)) {
            selectionModel()->setCurrentIndex(currentIndex(), QItemSelectionModel::ClearAndSelect);
            event->accept();
            return;
        }
        QListView::keyPressEvent(event);
    }

private:
    // The view puts its focus mark on the first row when it takes the focus, without selecting
    // it; from there, Down would select the second row. While nothing is selected, Down and Up
    // select the marked row itself (Ctrl with them moves the mark alone, as ever).
    bool SelectsMarkedRow(const QKeyEvent& event) const
    {
        const bool upOrDown = event.key() == Qt::Key_Down || event.key() == Qt::Key_Up;
        return upOrDown && !(event.modifiers() & Qt::ControlModifier) && currentIndex().isValid() &&
            !selectionModel()->hasSelection();
    }

    TListBox& FListBox;
};

} // namespace

TListBox::TListBox(QObject* owner) : TWinControl(owner) {}

// The window goes first: it shows the items, which go with this object.
TListBox::~TListBox()
{
    DestroyHandle();
}

void TListBox::SetSorted(bool sorted)
{
    if (sorted == FSorted)
        return;
    FSorted = sorted;
    // The items follow at once, whether there is a window or not; a new window takes the
    // sorting from its style again.
    FItems.SetSortedInsertion(sorted);
    RecreateWnd();
}

void TListBox::SetItemHeight(int height)
{
    if (height == FItemHeight)
        return;
    FItemHeight = height;
    if (ListBoxItemDelegate* delegate = Delegate())
        delegate->SetItemHeight(height);
}

QListView* TListBox::View() const
{
    return static_cast<QListView*>(AllocatedHandle());
}

ListBoxItemDelegate* TListBox::Delegate() const
{
    const QListView* view = View();
    return view ? static_cast<ListBoxItemDelegate*>(view->itemDelegate()) : nullptr;
}

int TListBox::ItemIndex() const
{
    const QListView* view = View();
    if (!view)
        return -1;
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TListBox::SetItemIndex(int index)
{
    if (index != -1)
        TStrings::CheckIndex(index, FItems.Count());
    QListView* view = static_cast<QListView*>(Handle());
    if (index == -1) {
        view->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex item = FItems.index(index);
    view->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
}

bool TListBox::Selected(int index) const
{
    TStrings::CheckIndex(index, FItems.Count());
    const QListView* view = View();
    return view && view->selectionModel()->isRowSelected(index, QModelIndex());
}

void TListBox::ScrollIntoView(int index)
{
    TStrings::CheckIndex(index, FItems.Count());
    if (QListView* view = View())
        view->scrollTo(FItems.index(index), QAbstractItemView::EnsureVisible);
}

void TListBox::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    params.WinClassName = "LISTBOX";
    params.Style |= WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS;
    if (FSorted)
        params.Style |= LBS_SORT;
}

QWidget* TListBox::CreateWindowHandle(const TCreateParams& params, QWidget* parent)
{
    FItems.SetSortedInsertion(params.Style & LBS_SORT);

    auto* view = new TListBoxWindow(*this, parent);
    // A deleted item takes the selection with it, as in the host list box. Connected before
    // the view is, so that the view finds no current item to move the selection on from.
    QObject::connect(&FItems, &QAbstractItemModel::rowsAboutToBeRemoved, view,
                     [view](const QModelIndex&, int first, int last) {
                         const int current = view->currentIndex().row();
                         if (current >= first && current <= last)
                             view->selectionModel()->clear();
                     });
    view->setModel(&FItems);
    ReportRowChanges(*view);
    view->setItemDelegate(new ListBoxItemDelegate(FItemHeight, params.Style & LBS_USETABSTOPS, view));
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy((params.Style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    view->setFrameShape((params.Style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    view->setFocusPolicy((params.Style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    return view;
}
