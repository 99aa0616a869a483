// TListBox's delete: a deleted item takes the selection with it.
#include "platform/controls/TListBox.h"

#include <gtest/gtest.h>

// Deleting the selected item leaves nothing selected; deleting another keeps the selection on
// its item.
TEST(TListBox, ADeletedItemTakesTheSelectionWithIt)
{
    const struct {
        int Selected;
        int Deleted;
        int SelectedAfter;
    } cases[] = {{1, 1, -1}, {0, 0, -1}, {2, 2, -1}, {2, 0, 1}, {0, 2, 0}};
    for (const auto& [selected, deleted, selectedAfter] : cases) {
        TListBox listBox(nullptr);
        listBox.Handle();
        for (const char* text : {"anna", "bernd", "carla"})
            listBox.Items().Add(text);
        listBox.SetItemIndex(selected);
        listBox.Items().Delete(deleted);
        EXPECT_EQ(listBox.ItemIndex(), selectedAfter) << selected << " " << deleted;
    }
}
