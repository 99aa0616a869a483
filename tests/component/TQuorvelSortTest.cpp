// TQuorvel's sort: the order a comparison handler gives, its comparisons, and handlers that fail.
#include "component/TQuorvel.h"
#include "platform/errors/Exceptions.h"
#include "platform/text/Lstrcmp.h"
#include "tests/component/OrderAsLstrcmp.h"
#include "tests/support/AccentedNames.h"
#include "tests/support/BinaryInsertion.h"
#include "tests/support/ExpectError.h"
#include "tests/support/ItemContents.h"
#include "tests/support/Sign.h"
#include "tests/support/SortBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using Call = std::pair<std::string, std::string>; // (S1, S2) as a handler sees them

// The comparison handlers an owner might assign, each a member function bound to an object.

struct Descending {
    void Compare(TWinControl*, const std::string& S1, const std::string& S2, int& leg) { leg = lstrcmp(S2, S1); }
};

struct IgnoringCase {
    static std::string Lower(std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    }
    void Compare(TWinControl*, const std::string& S1, const std::string& S2, int& leg)
    {
        leg = Lower(S1).compare(Lower(S2));
    }
};

// Byte order, recording every call.
struct Recording {
    std::vector<Call> Calls;
    std::vector<TWinControl*> Controls;
    // When set, each call checks that S1 and S2 are strings these items hold, not copies.
    const TStrings* Items = nullptr;
    bool AllPassedOwnTexts = true;
    void Compare(TWinControl* Control, const std::string& S1, const std::string& S2, int& leg)
    {
        Calls.emplace_back(S1, S2);
        Controls.push_back(Control);
        if (Items != nullptr)
            AllPassedOwnTexts = AllPassedOwnTexts && IsItemText(S1) && IsItemText(S2);
        leg = S1.compare(S2);
    }
    bool IsItemText(const std::string& text) const
    {
        for (int i = 0; i < Items->Count(); ++i)
            if (&Items->Strings(i) == &text)
                return true;
        return false;
    }
};

// Leaves leg as it finds it when given no value.
struct FixedResult {
    std::optional<int> Leg;
    void Compare(TWinControl*, const std::string&, const std::string&, int& leg)
    {
        if (Leg)
            leg = *Leg;
    }
};

struct Throwing {
    int CallsLeft;
    void Compare(TWinControl*, const std::string& S1, const std::string& S2, int& leg)
    {
        if (--CallsLeft == 0)
            throw std::runtime_error("handler failed");
        leg = S1.compare(S2);
    }
};

// Byte order, doing something to the list box once, on a given call, after setting leg: what a
// handler may do mid-sort (assign OnCompare, set Sorted) and what none should (change the items).
struct Meddling {
    TQuorvel* Quorvel;
    std::function<void(TQuorvel&)> Meddle;
    int CallsLeft;
    int Calls = 0;
    void Compare(TWinControl*, const std::string& S1, const std::string& S2, int& leg)
    {
        ++Calls;
        leg = S1.compare(S2);
        if (--CallsLeft == 0)
            Meddle(*Quorvel);
    }
};

struct BinaryInsertion {
    std::vector<Call> Calls;
    std::vector<std::string> Order;
};

// The binary insertion sort in byte order, each call recorded as the list box makes it: the
// placed text the first of the two compared.
BinaryInsertion ModelSort(const std::vector<std::string>& texts)
{
    BinaryInsertion model;
    for (const int text : BinaryInsertionOrder(static_cast<int>(texts.size()), [&](int placed, int item) {
             const std::string& placedText = texts[static_cast<std::size_t>(placed)];
             const std::string& itemText = texts[static_cast<std::size_t>(item)];
             model.Calls.emplace_back(placedText, itemText);
             return placedText.compare(itemText);
         }))
        model.Order.push_back(texts[static_cast<std::size_t>(text)]);
    return model;
}

} // namespace

TEST(TQuorvelSort, EmptyEventSortsAscendingAndASwappingHandlerDescending)
{
    TQuorvel quorvel(nullptr);
    AddAll(quorvel.Items(), {{"beta", 1}, {"Alpha", 2}, {"gamma", 3}, {"alpha", 4}, {"Beta", 5}});
    quorvel.SetItemIndex(1);

    quorvel.SetOnCompare({});
    EXPECT_EQ(Contents(quorvel.Items()), (Pairs{{"alpha", 4}, {"Alpha", 2}, {"beta", 1}, {"Beta", 5}, {"gamma", 3}}));
    EXPECT_EQ(quorvel.ItemIndex(), -1);

    quorvel.SetItemIndex(0);
    Descending descending;
    quorvel.SetOnCompare(TCompareItemsEvent::Bind<&Descending::Compare>(&descending));
    EXPECT_EQ(Contents(quorvel.Items()), (Pairs{{"gamma", 3}, {"Beta", 5}, {"beta", 1}, {"Alpha", 2}, {"alpha", 4}}));
    EXPECT_EQ(quorvel.ItemIndex(), -1);
}

// Were the system's sorting still on, the replacement would put the items back in ascending
// order as it appends them.
TEST(TQuorvelSort, SortingSwitchesTheSystemSortingOffForGood)
{
    TQuorvel quorvel(nullptr);
    AddAll(quorvel.Items(), {{"b", 1}, {"c", 2}, {"a", 3}});
    quorvel.Handle();
    quorvel.SetSorted(true);

    Descending descending;
    quorvel.SetOnCompare(TCompareItemsEvent::Bind<&Descending::Compare>(&descending));
    EXPECT_FALSE(quorvel.Sorted());
    EXPECT_EQ(Contents(quorvel.Items()), (Pairs{{"c", 2}, {"b", 1}, {"a", 3}}));

    quorvel.Items().Add("d", 4);
    EXPECT_EQ(Texts(quorvel.Items()), (std::vector<std::string>{"c", "b", "a", "d"}));
}

// Items that compare equal come out in the reverse of their order before the sort, by the
// empty event (canonically equivalent texts only) and by a handler alike.
TEST(TQuorvelSort, EqualItemsReverseTheirOrderOnEverySort)
{
    const Pairs items = {{"b", 1}, {"a", 2}, {"b", 3}, {"B", 4}, {"a", 5}, {"b", 6}};

    TQuorvel quorvel(nullptr);
    AddAll(quorvel.Items(), items);
    quorvel.SetOnCompare({});
    EXPECT_EQ(Contents(quorvel.Items()), (Pairs{{"a", 5}, {"a", 2}, {"b", 6}, {"b", 3}, {"b", 1}, {"B", 4}}));
    quorvel.SetOnCompare({});
    EXPECT_EQ(Contents(quorvel.Items()), (Pairs{{"a", 2}, {"a", 5}, {"b", 1}, {"b", 3}, {"b", 6}, {"B", 4}}));

    // "é" has a key, "e" followed by U+0301 none: they are equal all the same.
    TQuorvel equivalent(nullptr);
    AddAll(equivalent.Items(), {{"é", 1}, {"f", 2}, {"e\u0301", 3}, {"e", 4}, {"é", 5}});
    equivalent.SetOnCompare({});
    EXPECT_EQ(Contents(equivalent.Items()), (Pairs{{"e", 4}, {"é", 5}, {"e\u0301", 3}, {"é", 1}, {"f", 2}}));
    equivalent.SetOnCompare({});
    EXPECT_EQ(Contents(equivalent.Items()), (Pairs{{"e", 4}, {"é", 1}, {"e\u0301", 3}, {"é", 5}, {"f", 2}}));

    TQuorvel ignoringCase(nullptr);
    AddAll(ignoringCase.Items(), items);
    IgnoringCase handler;
    const auto event = TCompareItemsEvent::Bind<&IgnoringCase::Compare>(&handler);
    ignoringCase.SetOnCompare(event);
    EXPECT_EQ(Contents(ignoringCase.Items()), (Pairs{{"a", 5}, {"a", 2}, {"b", 6}, {"B", 4}, {"b", 3}, {"b", 1}}));
    ignoringCase.SetOnCompare(event);
    EXPECT_EQ(Contents(ignoringCase.Items()), (Pairs{{"a", 2}, {"a", 5}, {"b", 1}, {"b", 3}, {"B", 4}, {"b", 6}}));
}

// Call by call as the model binary insertion, each call given the items' own strings.
TEST(TQuorvelSort, ComparesExactlyAsTheBinarySearchProbes)
{
    const std::vector<std::vector<std::string>> fixtures = {
        {},
        {"only"},
        {"m", "c", "x", "c", "a", "q", "m", "z", "b", "m", "k"},
    };
    for (const auto& texts : fixtures) {
        SCOPED_TRACE(testing::PrintToString(texts));
        TQuorvel quorvel(nullptr);
        for (const std::string& text : texts)
            quorvel.Items().Add(text);
        Recording recording;
        recording.Items = &quorvel.Items();
        quorvel.SetOnCompare(TCompareItemsEvent::Bind<&Recording::Compare>(&recording));

        const BinaryInsertion model = ModelSort(texts);
        EXPECT_EQ(recording.Calls, model.Calls);
        EXPECT_TRUE(recording.AllPassedOwnTexts);
        EXPECT_EQ(Texts(quorvel.Items()), model.Order);
        EXPECT_TRUE(std::all_of(recording.Controls.begin(), recording.Controls.end(),
                                [&](TWinControl* control) { return control == &quorvel; }));
    }
}

// A full list; in ascending order every probe goes right, so the midpoint's sum reaches 65531,
// beyond a signed 16-bit number.
TEST(TQuorvelSort, ComparisonsStayWithinTheBinarySearchBoundOnAFullList)
{
    constexpr int Count = 32767;
    const long bound = BinarySearchBound(Count);

    std::vector<std::string> ascending;
    for (int i = 0; i < Count; ++i)
        ascending.push_back(std::to_string(100000 + i));
    std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
    std::vector<std::string> random;
    std::mt19937 generator(5);
    for (int i = 0; i < Count; ++i)
        random.push_back(std::to_string(100000 + generator() % 20000));

    for (const auto* texts : {&ascending, &descending, &random}) {
        TQuorvel quorvel(nullptr);
        quorvel.Items().BeginUpdate();
        for (const std::string& text : *texts)
            quorvel.Items().Add(text);
        quorvel.Items().EndUpdate();
        struct Counting {
            long Calls = 0;
            void Compare(TWinControl*, const std::string& S1, const std::string& S2, int& leg)
            {
                ++Calls;
                leg = S1.compare(S2);
            }
        } counting;
        quorvel.SetOnCompare(TCompareItemsEvent::Bind<&Counting::Compare>(&counting));

        EXPECT_LE(counting.Calls, bound);
        std::vector<std::string> sorted = *texts;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(Texts(quorvel.Items()), sorted);
    }
}

// The temporary list goes on the way out as well: LeakSanitizer in the test build would report
// it otherwise.
TEST(TQuorvelSort, AThrowingHandlerLeavesTheItemsUntouched)
{
    const Pairs items = {{"d", 1}, {"b", 2}, {"e", 3}, {"a", 4}, {"c", 5}, {"f", 6}};
    TQuorvel quorvel(nullptr);
    AddAll(quorvel.Items(), items);
    quorvel.SetItemIndex(2);

    Throwing throwing{4};
    const auto event = TCompareItemsEvent::Bind<&Throwing::Compare>(&throwing);
    EXPECT_THROW(quorvel.SetOnCompare(event), std::runtime_error);
    EXPECT_EQ(Contents(quorvel.Items()), items);
    EXPECT_EQ(quorvel.ItemIndex(), 2);
    EXPECT_TRUE(quorvel.OnCompare() == event);
}

// A handler that assigns OnCompare mid-sort starts a sort inside the sort, at once, as every
// assignment does; the outer sort then goes on with what CompareItems answers now, on the items
// as the inner sort left them, and its own reorder at the end wins: every item is still there
// once, with its data value. Sorted set mid-sort is honoured by that reorder. A handler that
// changes the items must not make the sort read texts that are gone (AddressSanitizer in the
// test build would report it): an item fewer or more fails with the list's index error and
// leaves the items as the handler left them; items replaced by as many others are ordered.
TEST(TQuorvelSort, AHandlerThatMeddlesMidSortNeverBreaksTheList)
{
    const Pairs items = {{"d", 1}, {"b", 2}, {"e", 3}, {"a", 4}, {"c", 5}, {"f", 6}, {"h", 7}, {"g", 8}};
    const Pairs ascending = {{"a", 4}, {"b", 2}, {"c", 5}, {"d", 1}, {"e", 3}, {"f", 6}, {"g", 8}, {"h", 7}};
    const Pairs replaced = {{"z", 0}, {"y", 0}, {"x", 0}, {"w", 0}, {"v", 0}, {"u", 0}, {"t", 0}, {"s", 0}};
    const auto sortedCopy = [](Pairs pairs) {
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    };
    Descending descending;
    const auto descendingEvent = TCompareItemsEvent::Bind<&Descending::Compare>(&descending);

    // What the handler's meddling saw of the items right after it, and what it left in OnCompare.
    std::optional<Pairs> seen;
    const auto assign = [&](TCompareItemsEvent event) {
        return [&seen, event](TQuorvel& quorvel) {
            quorvel.SetOnCompare(event);
            seen = Contents(quorvel.Items());
        };
    };
    enum class Outcome { Kept, Sorted, Fails };
    struct Case {
        const char* Name;
        std::function<void(TQuorvel&)> Meddle;
        Outcome Expected;
        Pairs After;               // Kept and Sorted: the items as a multiset; Fails: exactly
        std::optional<Pairs> Seen; // the inner sort's result, as the handler saw it
    };
    Meddling meddling{nullptr, {}, 3};
    const auto sameEvent = TCompareItemsEvent::Bind<&Meddling::Compare>(&meddling);
    Pairs added = items;
    added.emplace_back("new", 0);
    Pairs deleted(items.begin() + 1, items.end());
    Pairs reversed = ascending;
    std::reverse(reversed.begin(), reversed.end());
    const Case cases[] = {
        {"assigns the empty event", assign({}), Outcome::Kept, items, ascending},
        {"assigns the same event", assign(sameEvent), Outcome::Kept, items, ascending},
        {"assigns another event", assign(descendingEvent), Outcome::Kept, items, reversed},
        {"sets Sorted", [](TQuorvel& quorvel) { quorvel.SetSorted(true); }, Outcome::Sorted, ascending, {}},
        {"deletes an item", [](TQuorvel& quorvel) { quorvel.Items().Delete(0); }, Outcome::Fails, deleted, {}},
        {"adds an item", [](TQuorvel& quorvel) { quorvel.Items().Add("new"); }, Outcome::Fails, added, {}},
        {"replaces every item",
         [&](TQuorvel& quorvel) {
             quorvel.Items().Clear();
             AddAll(quorvel.Items(), replaced);
         },
         Outcome::Kept,
         replaced,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TQuorvel quorvel(nullptr);
        AddAll(quorvel.Items(), items);
        meddling = Meddling{&quorvel, c.Meddle, 3};
        seen.reset();
        if (c.Expected == Outcome::Fails) {
            EXPECT_THROW_MSG(quorvel.SetOnCompare(sameEvent), EListError, "List index out of bounds");
            EXPECT_EQ(Contents(quorvel.Items()), c.After);
            continue;
        }
        quorvel.SetOnCompare(sameEvent);
        EXPECT_EQ(seen, c.Seen) << "the inner sort ran at once";
        if (c.Expected == Outcome::Sorted) {
            EXPECT_TRUE(quorvel.Sorted());
            EXPECT_EQ(Contents(quorvel.Items()), c.After);
        } else {
            EXPECT_EQ(sortedCopy(Contents(quorvel.Items())), sortedCopy(c.After)) << "none lost or doubled";
        }
    }
}

// After an assignment mid-sort, the sort asks the event assigned last: the empty event's
// comparison, or the other handler, for every comparison after it.
TEST(TQuorvelSort, AfterAnAssignmentMidSortTheNewEventAnswers)
{
    TQuorvel quorvel(nullptr);
    Fill(quorvel.Items(), {"d", "b", "e", "a", "c", "f", "h", "g"});
    Recording recording;
    Meddling meddling{
        &quorvel, [&](TQuorvel& q) { q.SetOnCompare(TCompareItemsEvent::Bind<&Recording::Compare>(&recording)); }, 2};
    quorvel.SetOnCompare(TCompareItemsEvent::Bind<&Meddling::Compare>(&meddling));
    EXPECT_EQ(meddling.Calls, 2) << "the first handler was not asked again";
    EXPECT_FALSE(recording.Calls.empty());
    EXPECT_TRUE(quorvel.OnCompare() == TCompareItemsEvent::Bind<&Recording::Compare>(&recording));

    Meddling emptying{&quorvel, [](TQuorvel& q) { q.SetOnCompare({}); }, 2};
    quorvel.SetOnCompare(TCompareItemsEvent::Bind<&Meddling::Compare>(&emptying));
    EXPECT_EQ(emptying.Calls, 2);
    EXPECT_FALSE(quorvel.OnCompare());
}

TEST(TQuorvelSort, AHandlersResultKeepsItsSignWhenNarrowed)
{
    const struct {
        std::optional<int> Leg;
        int Sign;
    } cases[] = {
        {std::nullopt, 0}, {0, 0},       {1, 1},       {-1, -1},     {32768, 1},
        {65536, 1},        {INT_MAX, 1}, {-32769, -1}, {-65536, -1}, {INT_MIN, -1},
    };
    TQuorvel quorvel(nullptr);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Leg ? std::to_string(*test.Leg) : "leg left unset");
        FixedResult handler{test.Leg};
        quorvel.SetOnCompare(TCompareItemsEvent::Bind<&FixedResult::Compare>(&handler));
        EXPECT_EQ(Sign(quorvel.CompareItems("a", "b")), test.Sign);
    }

    // A handler that answers in multiples of 65536 still sorts.
    struct Coarse {
        void Compare(TWinControl*, const std::string& S1, const std::string& S2, int& leg)
        {
            leg = Sign(S1.compare(S2)) * 65536;
        }
    } coarse;
    AddAll(quorvel.Items(), {{"c", 0}, {"a", 0}, {"d", 0}, {"b", 0}});
    quorvel.SetOnCompare(TCompareItemsEvent::Bind<&Coarse::Compare>(&coarse));
    EXPECT_EQ(Texts(quorvel.Items()), (std::vector<std::string>{"a", "b", "c", "d"}));
}

// Without an event the order comes from the texts' keys; it, equal texts and data
// values included, is the one a handler calling lstrcmp gives, on a second sort as well.
TEST(TQuorvelSort, EmptyEventOrdersAsAHandlerCallingLstrcmp)
{
    std::vector<std::string> names = AccentedNames();
    const std::vector<std::string> beyond = NamesBeyondTheCodePage();
    names.insert(names.end(), beyond.begin(), beyond.end());
    std::string longest;
    for (int i = 0; i < 255; ++i)
        longest += "é";
    names.insert(names.end(), {"a\tb", "a b", longest});
    std::mt19937 random(11);
    Pairs items;
    for (int i = 0; i < 400; ++i)
        items.emplace_back(names[random() % names.size()], i);

    ExpectEmptyEventOrdersAsLstrcmp(items, 2);
}

// Texts that differ only in case and accents, repeated, some with bytes that are not UTF-8 (which
// ICU reads as U+FFFD, their bytes deciding between texts it reads alike): without an event they
// are in the order a handler calling lstrcmp gives.
TEST(TQuorvelSort, EmptyEventOrdersVariantsAndBytesBeyondUtf8AsLstrcmp)
{
    const std::vector<std::string> names = {"Muller",    "muller",       "MULLER",    "Müller",
                                            "müller",    "Mu\u0308ller", "M\xFFller", "m\xFFller",
                                            "M\xFEller", "M\xC3ller",    "Mullér"};
    std::mt19937 random(5);
    Pairs items;
    for (int i = 0; i < 300; ++i)
        items.emplace_back(names[random() % names.size()], i);
    ExpectEmptyEventOrdersAsLstrcmp(items);
}

TEST(TQuorvelSort, EmptyEventComparesByLocaleInTheOrderGiven)
{
    TQuorvel quorvel(nullptr);
    EXPECT_LT(quorvel.CompareItems("a", "b"), 0);
    EXPECT_GT(quorvel.CompareItems("b", "a"), 0);
    EXPECT_LT(quorvel.CompareItems("a", "A"), 0);
    EXPECT_EQ(quorvel.CompareItems("a", "a"), 0);
}
