#pragma once
// The platform's list box: a single-selection list of items with 16-bit signed indices, at
// most 32,767 of them. Its items live in the control, not in the window, so they survive the
// window being re-created.
//
// Its keys are a native list box's: while nothing is selected, the first Down or Up selects the
// row with the focus mark (the first row, at first), and Space selects that row. The list shows
// that it has the keyboard focus, and which row has it, by marks that stand out (FocusMark.h);
// a key that moves to a row too narrow for its text shows the whole text in a tooltip. Items
// replaced as a whole (Clear, or the changes between BeginUpdate and EndUpdate) show from the
// top of the list.

#include "platform/controls/TListBoxItems.h"
#include "platform/controls/TWinControl.h"
#include "platform/events/TMethodEvent.h"

// A key pressed in a list box that has the focus: Key as Qt names it (Qt::Key_Delete), Shift the
// modifier keys held with it. A handler that sets Key to 0 has taken the key, and the list box
// does nothing more with it.
using TKeyEvent = TMethodEvent<TWinControl* /*Sender*/, int& /*Key*/, Qt::KeyboardModifiers /*Shift*/>;

class TListBox : public TWinControl {
    Q_OBJECT

public:
    explicit TListBox(QObject* owner);
    ~TListBox() override;

    TStrings& Items() { return FItems; }
    const TStrings& Items() const { return FItems; }

    // The list box's own sorted insertion (the LBS_SORT style), which the host list box offers;
    // changing it re-creates the window.
    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);

    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int height);

    // The selected item's index, -1 when none is selected.
    int ItemIndex() const;
    // Selects the item at index; -1 selects none.
    void SetItemIndex(int index);
    // Whether the item at index is selected; an index outside the list raises EListError.
    bool Selected(int index) const;
    // Scrolls the list, as little as it must, so that the item at index shows whole; an index
    // outside the list raises EListError. Without a window there is nothing to scroll.
    void ScrollIntoView(int index);

    // Before the list box acts on a key pressed in it, through the platform's dispatch.
    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(const TKeyEvent& event) { FOnKeyDown = event; }

protected:
    // The items as the list box keeps them, for a control that reads their texts in bulk.
    const TListBoxItems& ItemStore() const { return FItems; }

    void CreateParams(TCreateParams& params) override;
    QWidget* CreateWindowHandle(const TCreateParams& params, QWidget* parent) override;

private:
    class QListView* View() const;
    class ListBoxItemDelegate* Delegate() const;

    TListBoxItems FItems;
    TKeyEvent FOnKeyDown;
    bool FSorted = false;
    int FItemHeight = 16;
};
