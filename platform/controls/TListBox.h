#pragma once
// The platform's list box: a single-selection list of items with 16-bit signed indices, at
// most 32,767 of them. Its items live in the control, not in the window, so they survive the
// window being re-created.

#include "platform/controls/TListBoxItems.h"
#include "platform/controls/TWinControl.h"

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

protected:
    // The items as the list box keeps them, for a control that reads their texts in bulk.
    const TListBoxItems& ItemStore() const { return FItems; }

    void CreateParams(TCreateParams& params) override;
    QWidget* CreateWindowHandle(const TCreateParams& params, QWidget* parent) override;

private:
    class QListView* View() const;
    class ListBoxItemDelegate* Delegate() const;

    TListBoxItems FItems;
    bool FSorted = false;
    int FItemHeight = 16;
};
