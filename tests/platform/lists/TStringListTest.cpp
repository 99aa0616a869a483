// TStringList: order and data kept through inserts and deletes, its limits and its errors.
#include "platform/lists/TStringList.h"
#include "platform/errors/Exceptions.h"
#include "tests/support/ExpectError.h"
#include "tests/support/ItemContents.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// Random inserts and deletes against a plain vector: the list grows to many pieces, then
// shrinks to none, so that pieces split, join and go.
TEST(TStringList, InsertAndDeleteAnywhereKeepOrderAndData)
{
    TStringList list;
    std::vector<std::int32_t> model; // the data values; each text is its data value spelt out
    // The fixed seed repeats the same steps in every run, so a failure can be reproduced.
    std::mt19937 random(7);
    // One insertion or deletion at a random place; growing, one step in four deletes,
    // shrinking, three in four.
    const auto step = [&](bool growing) {
        const unsigned deletions = growing ? 1 : 3;
        if (!model.empty() && random() % 4 < deletions) {
            const int at = static_cast<int>(random() % model.size());
            list.Delete(at);
            model.erase(model.begin() + at);
        } else {
            // The extra place is the end of the list, where an insertion appends; an empty list
            // has only that one.
            const int at = static_cast<int>(random() % (model.size() + 1));
            const auto data = static_cast<std::int32_t>(random() % 1000000);
            list.Insert(at, std::to_string(data), data);
            model.insert(model.begin() + at, data);
        }
    };
    const auto expectSameAsModel = [&] {
        ASSERT_EQ(list.Count(), static_cast<int>(model.size()));
        for (int i = 0; i < list.Count(); ++i) {
            ASSERT_EQ(list.Data(i), model[static_cast<std::size_t>(i)]) << i;
            ASSERT_EQ(list.Strings(i), std::to_string(model[static_cast<std::size_t>(i)])) << i;
        }
    };
    // Three insertions to one deletion gain one item every two steps on average, so this takes
    // about 40000 steps.
    while (model.size() < 20000)
        step(true);
    expectSameAsModel();
    while (model.size() > 1000)
        step(false);
    expectSameAsModel();
    while (!model.empty())
        step(false);
    expectSameAsModel();

    // An emptied list must still take items; without a number given, the data is 0.
    list.Add("last");
    EXPECT_EQ(list.Strings(0), "last");
    EXPECT_EQ(list.Data(0), 0);
}

TEST(TStringList, AcceptsDuplicatesAndKeepsInsertionOrder)
{
    TStringList list;
    list.Add("b");
    list.Add("a");
    list.Add("b");
    EXPECT_EQ(Contents(list), (Pairs{{"b", 0}, {"a", 0}, {"b", 0}}));
}

// Characters count, not bytes, and none is cut in two: the texts are UTF-8.
TEST(TStringList, CutsTextsAtZeroAndAfter255Characters)
{
    TStringList list;
    list.Add(std::string("ab\0cd", 5));
    list.Add(std::string(300, 'x'));
    list.Add(std::string(255, 'y'));
    list.Add(Repeat(300, "\u00E9"));
    list.Add("a" + Repeat(300, "\U0001F600"));
    EXPECT_EQ(list.Strings(0), "ab");
    EXPECT_EQ(list.Strings(1), std::string(255, 'x'));
    EXPECT_EQ(list.Strings(2), std::string(255, 'y'));
    EXPECT_EQ(list.Strings(3), Repeat(255, "\u00E9"));
    EXPECT_EQ(list.Strings(4), "a" + Repeat(254, "\U0001F600"));
    std::vector<std::string> texts = {Repeat(256, "\u4E2D")};
    list.AssignTexts(std::move(texts));
    EXPECT_EQ(list.Strings(0), Repeat(255, "\u4E2D"));
}

TEST(TStringList, IndexOutsideTheListRaisesListError)
{
    TStringList list;
    list.Add("only");
    for (const int index : {-1, 1, 32767})
        EXPECT_THROW(list.Strings(index), EListError) << index;
    EXPECT_THROW(list.Data(1), EListError);
    EXPECT_THROW(list.Delete(1), EListError);
    // Insert accepts an index equal to the count, here 1, so 2 is the first one refused.
    EXPECT_THROW(list.Insert(2, "x"), EListError);
    EXPECT_THROW(list.Insert(-1, "x"), EListError);
    EXPECT_THROW_MSG(list.Delete(-1), EListError, "List index out of bounds");
    EXPECT_EQ(list.Count(), 1);
}

TEST(TStringList, HoldsAtMost32767ItemsAndRefusesTheNextUnchanged)
{
    TStringList list;
    for (int i = 0; i < TStrings::MaxCount; ++i)
        list.Add("x");
    // Inserting at the front would show at index 0 if the refused text had got in.
    EXPECT_THROW_MSG(list.Insert(0, "one too many"), EOutOfResources, "Unable to insert a line");
    EXPECT_EQ(list.Count(), TStrings::MaxCount);
    EXPECT_EQ(list.Strings(0), "x");
}

TEST(TStringList, AssignReplacesContentsWithTextsAndData)
{
    TStringList source;
    source.Add("one", 1);
    source.Add("two", 2);
    TStringList target;
    target.Add("old");
    target.Assign(source);
    EXPECT_EQ(Contents(target), Contents(source));
}

// The item list's own ways of replacing its contents, which a list box does in one model reset.
TEST(TStringList, TakesTextsOverAndReordersItsItems)
{
    TStringList list;
    list.Add("old", 9);
    std::vector<std::string> texts = {"one", std::string(300, 'x'), std::string("a\0b", 3)};
    list.AssignTexts(std::move(texts));
    EXPECT_TRUE(texts.empty());
    // The old item is gone with its data, and the new texts are cut by the same rules as in Add.
    EXPECT_EQ(Contents(list), (Pairs{{"one", 0}, {std::string(255, 'x'), 0}, {"a", 0}}));

    AddAll(list, {{"four", 4}});
    // Each entry is the old index of the item that moves to that place: old item 3, "four", comes
    // first, then 0, 2 and 1.
    const std::vector<int> order = {3, 0, 2, 1};
    list.Reorder(order);
    EXPECT_EQ(Contents(list), (Pairs{{"four", 4}, {"one", 0}, {"a", 0}, {std::string(255, 'x'), 0}}));
    // Index 0 appears twice and 3 is missing, so this is no permutation and is refused.
    const std::vector<int> twice = {0, 0, 1, 2};
    EXPECT_THROW_MSG(list.Reorder(twice), EListError, "List index out of bounds");
    EXPECT_EQ(list.Strings(0), "four");
}
