#include "platform/controls/TListBox.h"

#include "platform/controls/FocusMark.h"
#include "platform/controls/ListAccessibility.h"
#include "platform/controls/ListBoxItemDelegate.h"
#include "platform/controls/WindowStyles.h"
#include "platform/events/Dispatch.h"

#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

namespace {

// The list box's window: a list view that moves and selects as a native list box does, and
// offers each key to the list box's OnKeyDown first. It shows that it has the keyboard focus by
// a mark around it, empty or not; a key that moves to or selects a row whose text does not fit
// shows the whole text in a tooltip at the row, as the mouse resting on it does.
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
        const QPersistentModelIndex current = currentIndex();
        const bool wasSelected = selectionModel()->isSelected(current);
        if (SelectsMarkedRow(*event)) {
            selectionModel()->setCurrentIndex(currentIndex(), QItemSelectionModel::ClearAndSelect);
            event->accept();
        } else {
            QListView::keyPressEvent(event);
        }
        const bool moved = currentIndex() != current;
        // A row selected where the focus mark was moves no focus, which the view reports only
        // when it moves: the screen reader is told that the row has it, to speak it as any other.
        if (!moved && current.isValid() && !wasSelected && selectionModel()->isSelected(current))
            ReportFocusedRow(*this, current.row());
        if (moved || wasSelected != selectionModel()->isSelected(current))
            ShowWholeText(currentIndex());
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QListView::focusInEvent(event);
        viewport()->update();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QListView::focusOutEvent(event);
        viewport()->update();
    }

    // The view moves what it has painted as it scrolls: the focus mark, which stays put, is
    // painted anew.
    void scrollContentsBy(int dx, int dy) override
    {
        QListView::scrollContentsBy(dx, dy);
        if (hasFocus())
            viewport()->update();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QListView::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(viewport());
        DrawMark(painter, viewport()->rect(), MarkColour(palette()));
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

    // The whole text of the row in a tooltip under it, when the row cuts it; else no tooltip.
    void ShowWholeText(const QModelIndex& index)
    {
        if (!index.isValid())
            return;
        scrollTo(index);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index);
        const QString whole = static_cast<ListBoxItemDelegate*>(itemDelegate())->WholeTextIfCut(*this, option, index);
        const QRect row = option.rect.intersected(viewport()->rect());
        QToolTip::showText(viewport()->mapToGlobal(row.bottomLeft()), whole, viewport(), row);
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
    // Items replaced as a whole show from the top, as in a host list box cleared and refilled.
    QObject::connect(&FItems, &QAbstractItemModel::modelReset, view, [view] { view->scrollToTop(); });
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
