// TListBox: the selection, its items and their limits, and sorting with and without a window.
#include "platform/controls/TListBox.h"
#include "platform/errors/Exceptions.h"
#include "platform/lists/TStringList.h"
#include "tests/support/ExpectError.h"
#include "tests/support/ItemContents.h"

#include <QHelpEvent>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The cast is unchecked and holds only while the box's window is a QListView. Don't keep the
// reference across a change of Sorted, which destroys that window.
QListView& ViewOf(TListBox& listBox)
{
    return static_cast<QListView&>(*listBox.Handle());
}

// Asks every item in turn, so it also finds selected rows that ItemIndex(), with its single
// answer, can't show.
int SelectedCount(const TListBox& listBox)
{
    int count = 0;
    for (int i = 0; i < listBox.Items().Count(); ++i)
        count += listBox.Selected(i);
    return count;
}

// One key press or typed text with the index expected after it. Rows with Typed set leave Key
// empty, as it isn't read then.
struct KeyCase {
    const char* Name;
    int Start;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Typed; // typed text instead of Key when set
    int Expected;
};

} // namespace

// 30 items, 6 rows to a page.
TEST(TListBox, KeyboardMovesTheSingleSelection)
{
    const KeyCase cases[] = {
        {"Down", 0, Qt::Key_Down, Qt::NoModifier, nullptr, 1},
        {"Up", 1, Qt::Key_Up, Qt::NoModifier, nullptr, 0},
        {"Up at the top", 0, Qt::Key_Up, Qt::NoModifier, nullptr, 0},
        {"Down at the bottom", 29, Qt::Key_Down, Qt::NoModifier, nullptr, 29},
        {"Home", 17, Qt::Key_Home, Qt::NoModifier, nullptr, 0},
        {"End", 3, Qt::Key_End, Qt::NoModifier, nullptr, 29},
        {"Page Down: last row of the page", 0, Qt::Key_PageDown, Qt::NoModifier, nullptr, 5},
        {"Page Up: first row of the page", 29, Qt::Key_PageUp, Qt::NoModifier, nullptr, 24},
        {"Shift+Down moves, selects no range", 2, Qt::Key_Down, Qt::ShiftModifier, nullptr, 3},
        {"first letter", 0, {}, Qt::NoModifier, "c", 4},
        {"first letters", 0, {}, Qt::NoModifier, "apr", 1},
        {"first letters, any case", 0, {}, Qt::NoModifier, "bl", 3},
    };
    for (const KeyCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TListBox listBox(nullptr);
        // Six item heights and 2 pixels give the six-row page the table counts on: Page Down from
        // 0 ends at 5, Page Up from 29 at 24.
        listBox.SetBounds(0, 0, 200, 2 + 6 * listBox.ItemHeight());
        AddAll(listBox.Items(), {{"apple", 0}, {"apricot", 0}, {"banana", 0}, {"Blueberry", 0}, {"cherry", 0}});
        // Five named items and these 25 make 30, so the last index is 29. Their names start with
        // "i", out of the way of the typed searches.
        for (int i = 5; i < 30; ++i)
            listBox.Items().Add("item " + std::to_string(i));
        QListView& view = ViewOf(listBox);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        listBox.SetItemIndex(test.Start);

        // The typed letters must count as one prefix: "bl" finds Blueberry at 3, where "b" alone
        // would stop at banana, 2.
        if (test.Typed)
            QTest::keyClicks(&view, test.Typed);
        else
            QTest::keyClick(&view, test.Key, test.Modifiers);
        EXPECT_EQ(listBox.ItemIndex(), test.Expected);
        // Shift+Down needs this check: a range over rows 2 and 3 could still report 3 as the item
        // index.
        EXPECT_EQ(SelectedCount(listBox), 1);
    }
}

// Copied from a list, taken over as plain texts, or put in a new order; with the system's
// sorting, copied and taken-over items go in order.
TEST(TListBox, ReplacingTheContentsClearsTheSelection)
{
    // The values index wayNames, so both must keep the same order.
    enum Way { Copied, TakenOver, Reordered };
    const char* const wayNames[] = {"copied", "taken over", "reordered"};
    const Pairs replacement = {{"four", 4}, {"five", 5}, {"six", 6}};
    const Pairs sortedReplacement = {{"five", 5}, {"four", 4}, {"six", 6}};
    for (const bool sorted : {false, true}) {
        for (const Way way : {Copied, TakenOver, Reordered}) {
            SCOPED_TRACE(std::string(sorted ? "sorted, " : "") + wayNames[way]);
            TListBox listBox(nullptr);
            listBox.SetSorted(sorted);
            AddAll(listBox.Items(), {{"one", 1}, {"two", 2}, {"three", 3}});
            // With sorting on, the items stand as one, three, two, so index 1 is "three" there and
            // "two" otherwise. The ASSERT makes sure there is a selection to lose.
            listBox.SetItemIndex(1);
            ASSERT_TRUE(listBox.Selected(1));

            Pairs expected = sorted ? sortedReplacement : replacement;
            if (way == Copied) {
                TStringList source;
                AddAll(source, replacement);
                listBox.Items().Assign(source);
            } else if (way == TakenOver) {
                // Plain texts bring no numbers, so every expected number becomes 0, and the vector
                // handed over must come back empty.
                std::vector<std::string> texts = {"four", "five", "six"};
                listBox.Items().AssignTexts(std::move(texts));
                EXPECT_TRUE(texts.empty());
                for (auto& [text, data] : expected)
                    data = 0;
            } else {
                // A sorted list box keeps its order: the items go in as appending them would.
                expected = Contents(listBox.Items());
                if (!sorted)
                    std::swap(expected[0], expected[2]);
                // Turns one, two, three into three, two, one. A reversal is its own inverse, so it
                // reads the same whether an entry names the old or the new place.
                const std::vector<int> order = {2, 1, 0};
                listBox.Items().Reorder(order);
            }
            EXPECT_EQ(Contents(listBox.Items()), expected);
            // Holds for the sorted reorder too, where the items end up just where they were.
            EXPECT_EQ(listBox.ItemIndex(), -1);
            EXPECT_EQ(SelectedCount(listBox), 0);
        }
    }
}

// Only a permutation of the indices is an order; anything else changes nothing.
TEST(TListBox, ReorderRefusesWhatIsNoOrderOfTheItems)
{
    const Pairs items = {{"a", 1}, {"b", 2}, {"c", 3}};
    // In turn: empty, too short, too long, an index twice, one past the end, one negative. {0, 0,
    // 1} has the right length and range and fails only because 2 is missing.
    const std::vector<std::vector<int>> refused = {{}, {0, 1}, {0, 1, 2, 0}, {0, 0, 1}, {0, 1, 3}, {-1, 0, 1}};
    TListBox listBox(nullptr);
    AddAll(listBox.Items(), items);
    listBox.SetItemIndex(1);
    for (const auto& order : refused) {
        SCOPED_TRACE(testing::PrintToString(order));
        EXPECT_THROW_MSG(listBox.Items().Reorder(order), EListError, "List index out of bounds");
        EXPECT_EQ(Contents(listBox.Items()), items);
        // The same box serves all the orders, so a refusal has to come before the first change to
        // items or selection.
        EXPECT_TRUE(listBox.Selected(1));
    }
}

// Texts taken over are cut as any item text is, and a list too long for the list box changes
// nothing.
TEST(TListBox, TextsTakenOverAreItemTextsAndAtMostAFullList)
{
    TListBox listBox(nullptr);
    AddAll(listBox.Items(), {{"old", 7}});
    // The explicit length 5 carries the zero byte into the string. The text is then cut there to
    // "ab", the 300 characters are cut to 255, and the empty text stays an item.
    std::vector<std::string> texts = {std::string("ab\0cd", 5), std::string(300, 'x'), ""};
    listBox.Items().AssignTexts(std::move(texts));
    EXPECT_EQ(Contents(listBox.Items()), (Pairs{{"ab", 0}, {std::string(255, 'x'), 0}, {"", 0}}));

    // One text over the limit is refused as a whole and the three items stay; exactly MaxCount
    // texts go in.
    std::vector<std::string> tooMany(TStrings::MaxCount + 1, "x");
    EXPECT_THROW_MSG(listBox.Items().AssignTexts(std::move(tooMany)), EOutOfResources, "Unable to insert a line");
    EXPECT_EQ(listBox.Items().Count(), 3);
    std::vector<std::string> full(TStrings::MaxCount, "y");
    listBox.Items().AssignTexts(std::move(full));
    EXPECT_EQ(listBox.Items().Count(), TStrings::MaxCount);
}

TEST(TListBox, IndexOutsideTheListRaisesListError)
{
    TListBox listBox(nullptr);
    AddAll(listBox.Items(), {{"one", 1}, {"two", 2}});
    // The windowless pass must come first, because Handle() makes a window that stays for the
    // second pass.
    for (const bool withWindow : {false, true}) {
        if (withWindow)
            listBox.Handle();
        for (const int index : {-1, -2, 2, 32767}) {
            SCOPED_TRACE(index);
            EXPECT_THROW_MSG(listBox.Selected(index), EListError, "List index out of bounds");
            EXPECT_THROW(listBox.Items().Strings(index), EListError);
            EXPECT_THROW(listBox.Items().Data(index), EListError);
            EXPECT_THROW(listBox.Items().Delete(index), EListError);
        }
        // With two items, 3 is beyond even the place after the last one.
        EXPECT_THROW(listBox.Items().Insert(3, "x"), EListError);
        EXPECT_THROW(listBox.SetItemIndex(2), EListError);
        EXPECT_EQ(Contents(listBox.Items()), (Pairs{{"one", 1}, {"two", 2}}));
    }
}

// Both ways in: plain insertion, and the system's own sorted insertion.
TEST(TListBox, HoldsAtMost32767ItemsAndRefusesTheNextUnchanged)
{
    TListBox listBox(nullptr);
    TStrings& items = listBox.Items();
    items.BeginUpdate();
    // All texts are equal, so only the numbers 0 to 32766 tell the items apart and show that none
    // has moved.
    for (int i = 0; i < 32767; ++i)
        items.Add("b", i);
    items.EndUpdate();

    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted" : "unsorted");
        // Sorting equal texts must keep their order: number 0 stays first and 32766 last. An
        // accepted "a" would sort before every "b" and show up at index 0.
        listBox.SetSorted(sorted);
        EXPECT_THROW_MSG(items.Add("a", -1), EOutOfResources, "Unable to insert a line");
        EXPECT_THROW(items.Insert(0, "a", -1), EOutOfResources);
        ASSERT_EQ(items.Count(), 32767);
        EXPECT_EQ(items.Strings(0), "b");
        EXPECT_EQ(items.Data(0), 0);
        EXPECT_EQ(items.Data(32766), 32766);
    }
}

TEST(TListBox, ChangingSortedRecreatesTheWindowAndKeepsEveryItem)
{
    TListBox listBox(nullptr);
    AddAll(listBox.Items(), {{"b", 1}, {"c", 2}, {"a", 3}});
    // QPointer turns null when its widget is destroyed, which is how the test sees that the old
    // window has gone.
    QPointer<QWidget> window = listBox.Handle();

    listBox.SetSorted(true);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(listBox.HandleAllocated());
    EXPECT_EQ(Contents(listBox.Items()), (Pairs{{"a", 3}, {"b", 1}, {"c", 2}}));
    listBox.Items().Add("bb", 4);
    EXPECT_EQ(Contents(listBox.Items()), (Pairs{{"a", 3}, {"b", 1}, {"bb", 4}, {"c", 2}}));

    window = listBox.Handle();
    // Turning sorting off keeps the order reached so far; only later items go to the end, as "0"
    // does although it would sort first.
    listBox.SetSorted(false);
    EXPECT_TRUE(window.isNull());
    listBox.Items().Add("0", 5);
    EXPECT_EQ(Contents(listBox.Items()), (Pairs{{"a", 3}, {"b", 1}, {"bb", 4}, {"c", 2}, {"0", 5}}));
}

TEST(TListBox, SortsWithoutAWindowAndMakesNone)
{
    TListBox listBox(nullptr);
    AddAll(listBox.Items(), {{"b", 1}, {"a", 2}});
    listBox.SetSorted(true);
    listBox.Items().Add("ab", 3);
    EXPECT_EQ(Contents(listBox.Items()), (Pairs{{"a", 2}, {"ab", 3}, {"b", 1}}));
    // Calling Handle() here would itself make the window whose absence is checked.
    EXPECT_FALSE(listBox.HandleAllocated());
}

TEST(TListBox, RowsAreItemHeightHigh)
{
    TListBox listBox(nullptr);
    listBox.SetBounds(0, 0, 100, 100);
    AddAll(listBox.Items(), {{"one", 0}, {"two", 0}});
    // The first height is set before the window exists, the second on a live view. The top of row
    // 1 equals the height of row 0, so it reads 20 and then 24.
    listBox.SetItemHeight(20);
    QListView& view = ViewOf(listBox);
    EXPECT_EQ(view.visualRect(view.model()->index(1, 0)).top(), 20);
    listBox.SetItemHeight(24);
    QCoreApplication::processEvents(); // the view lays its rows out again on its next turn
    EXPECT_EQ(view.visualRect(view.model()->index(1, 0)).top(), 24);
}

// A list box that has just taken the focus marks its first row without selecting it; the first
// key that selects selects that row, as in a native list box. Once a row is selected, Down and
// Up move as ever.
TEST(TListBox, TheFirstKeyOnAFreshFocusSelectsTheFirstRow)
{
    const struct {
        const char* Name;
        std::vector<Qt::Key> Keys;
        int Expected;
    } cases[] = {
        {"Down", {Qt::Key_Down}, 0},
        {"Space", {Qt::Key_Space}, 0},
        {"Up", {Qt::Key_Up}, 0},
        {"Down, Down", {Qt::Key_Down, Qt::Key_Down}, 1},
        {"Space, Down", {Qt::Key_Space, Qt::Key_Down}, 1},
        {"Down, Down, Up", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 0},
        {"End", {Qt::Key_End}, 2},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        TListBox listBox(nullptr);
        listBox.SetBounds(0, 0, 200, 100);
        Fill(listBox.Items(), {"anna", "bernd", "carla"});
        QListView& view = ViewOf(listBox);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        ASSERT_EQ(view.currentIndex().row(), 0) << "the focus marks the first row";
        ASSERT_EQ(listBox.ItemIndex(), -1);

        for (const Qt::Key key : test.Keys)
            QTest::keyClick(&view, key);
        EXPECT_EQ(listBox.ItemIndex(), test.Expected);
    }
}

// The owner sees every key first, with its modifiers; a key it takes goes no further.
TEST(TListBox, OnKeyDownSeesEachKeyFirstAndMayTakeIt)
{
    struct Owner {
        std::vector<std::pair<int, Qt::KeyboardModifiers>> Seen;
        void KeyDown(TWinControl*, int& key, Qt::KeyboardModifiers shift)
        {
            Seen.emplace_back(key, shift);
            if (key == Qt::Key_Down)
                key = 0;
        }
    } owner;
    TListBox listBox(nullptr);
    listBox.SetBounds(0, 0, 200, 100);
    Fill(listBox.Items(), {"anna", "bernd", "carla"});
    listBox.SetOnKeyDown(TKeyEvent::Bind<&Owner::KeyDown>(&owner));
    QListView& view = ViewOf(listBox);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    listBox.SetItemIndex(1);

    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(listBox.ItemIndex(), 1) << "Down was taken";
    QTest::keyClick(&view, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(listBox.ItemIndex(), 0) << "Up was not";
    EXPECT_EQ(owner.Seen,
              (std::vector<std::pair<int, Qt::KeyboardModifiers>>{{Qt::Key_Down, Qt::NoModifier},
                                                                  {Qt::Key_Shift, Qt::ShiftModifier},
                                                                  {Qt::Key_Up, Qt::ShiftModifier}}));
}

// 30 rows, 6 and a half to a page: a row scrolled into view shows whole, whichever way the list
// has to move, and a row in view already moves nothing.
TEST(TListBox, ScrollIntoViewShowsTheRowWhole)
{
    TListBox listBox(nullptr);
    listBox.SetBounds(0, 0, 200, 2 + 6 * listBox.ItemHeight() + listBox.ItemHeight() / 2);
    for (int i = 0; i < 30; ++i)
        listBox.Items().Add("item " + std::to_string(i));
    QListView& view = ViewOf(listBox);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto shownWhole = [&](int row) {
        const QRect shown = view.visualRect(view.model()->index(row, 0));
        return shown.top() >= 0 && shown.bottom() < view.viewport()->height();
    };
    ASSERT_FALSE(shownWhole(29));

    for (const int row : {29, 28, 0, 14, 29}) {
        SCOPED_TRACE(row);
        listBox.ScrollIntoView(row);
        EXPECT_TRUE(shownWhole(row));
    }
    const int top = view.verticalScrollBar()->value();
    listBox.ScrollIntoView(27);
    EXPECT_EQ(view.verticalScrollBar()->value(), top);

    // A row just added at the end.
    listBox.Items().Add("item 30");
    listBox.ScrollIntoView(30);
    EXPECT_TRUE(shownWhole(30));
    EXPECT_EQ(listBox.ItemIndex(), -1) << "nothing is selected";

    EXPECT_THROW_MSG(listBox.ScrollIntoView(31), EListError, "List index out of bounds");
    EXPECT_THROW_MSG(listBox.ScrollIntoView(-1), EListError, "List index out of bounds");
}

// A row whose text the list cannot show whole shows it in a tooltip; a row that fits shows
// none. The tooltip shows the text as it is, markup and all.
TEST(TListBox, ARowTooLongForTheListShowsItsTextInATooltip)
{
    const std::string tail(60, 'x');
    const std::vector<std::string> texts = {"anna", "Anna Bernd  Carla " + tail, "<b>Anna</b> &amp;  Carla " + tail};
    TListBox listBox(nullptr);
    listBox.SetBounds(0, 0, 200, 100);
    Fill(listBox.Items(), texts);
    QListView& view = ViewOf(listBox);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    for (const int row : {1, 2, 0}) {
        SCOPED_TRACE(row);
        const QPoint at = view.visualRect(view.model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view.viewport(), &help);
        if (row == 0) {
            EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
            continue;
        }
        ASSERT_TRUE(QToolTip::isVisible());
        // As the tooltip shows it: a text that might be markup as markup.
        QString shown = QToolTip::text();
        if (Qt::mightBeRichText(shown)) {
            QTextDocument document;
            document.setHtml(shown);
            shown = document.toPlainText();
        }
        EXPECT_EQ(shown.toStdString(), texts[row]);
    }
}

// By keyboard as well: a key that moves to a row that cuts its text shows the whole text in a
// tooltip at the row, and a key that moves to one that fits takes it down.
TEST(TListBox, AKeyThatMovesToARowTooLongForTheListShowsItsText)
{
    const std::string longer = "Anna Bernd Carla " + std::string(60, 'x');
    TListBox listBox(nullptr);
    listBox.SetBounds(0, 0, 200, 100);
    Fill(listBox.Items(), {"anna", longer, "carla"});
    QListView& view = ViewOf(listBox);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));

    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_FALSE(QToolTip::isVisible()) << "the first row fits";
    QTest::keyClick(&view, Qt::Key_Down);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), longer);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));

    // The first key on a fresh focus selects the marked row without moving to it: a row that
    // cuts its text shows it all the same.
    listBox.SetItemIndex(-1);
    view.setCurrentIndex(view.model()->index(1, 0));
    view.selectionModel()->clearSelection();
    QTest::keyClick(&view, Qt::Key_Space);
    ASSERT_EQ(listBox.ItemIndex(), 1);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), longer);
    QToolTip::hideText();
}

// Items replaced as a whole (a sort's or a load's update, a Clear and refill) show from the
// top, wherever the list was scrolled to; an added item leaves the list where it was.
TEST(TListBox, ItemsReplacedAsAWholeShowFromTheTop)
{
    TListBox listBox(nullptr);
    listBox.SetBounds(0, 0, 200, 2 + 6 * listBox.ItemHeight());
    std::vector<std::string> texts;
    for (int i = 0; i < 30; ++i)
        texts.push_back("item " + std::to_string(i));
    Fill(listBox.Items(), texts);
    QListView& view = ViewOf(listBox);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const struct {
        const char* Name;
        std::function<void()> Replace;
    } replacements[] = {
        {"an update",
         [&] {
             listBox.Items().BeginUpdate();
             listBox.Items().Delete(0);
             listBox.Items().Add("item 0");
             listBox.Items().EndUpdate();
         }},
        {"a Clear and refill",
         [&] {
             listBox.Items().Clear();
             Fill(listBox.Items(), texts);
         }},
        {"an assignment",
         [&] {
             TStringList other;
             Fill(other, texts);
             listBox.Items().Assign(other);
         }},
    };
    for (const auto& replacement : replacements) {
        SCOPED_TRACE(replacement.Name);
        listBox.ScrollIntoView(29);
        ASSERT_GT(view.verticalScrollBar()->value(), 0);
        replacement.Replace();
        EXPECT_EQ(view.verticalScrollBar()->value(), 0);
        EXPECT_EQ(view.indexAt(QPoint(5, 5)).row(), 0) << "the first item is in view";
    }
    listBox.ScrollIntoView(29);
    const int scrolled = view.verticalScrollBar()->value();
    listBox.Items().Add("item 30");
    EXPECT_EQ(view.verticalScrollBar()->value(), scrolled);
}
