// The sort by collation keys gives the binary insertion's order, in every locale and on long lists.
#include "component/KeyOrder.h"

#include "bench/support/PhoneTexts.h"
#include "component/TQuorvel.h"
#include "platform/text/Lstrcmp.h"
#include "tests/component/OrderAsLstrcmp.h"
#include "tests/support/AccentedNames.h"
#include "tests/support/BinaryInsertion.h"
#include "tests/support/IcuCollators.h"
#include "tests/support/ItemContents.h"

#include <gtest/gtest.h>

#include <unicode/ucol.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// A locale's collation as lstrcmp collates (the identical level), by ICU's sort keys of a fixed
// pool of texts, made once: the keys compare as the collation does.
class PoolCollation {
public:
    PoolCollation(const char* locale, const std::vector<std::string>& pool) : FCollator(OpenIdenticalCollator(locale))
    {
        for (const std::string& text : pool) {
            const std::u16string wide = Utf8ToUtf16(text);
            std::string key(1024, '\0');
            const int32_t length =
                ucol_getSortKey(FCollator.get(), wide.data(), static_cast<int32_t>(wide.size()),
                                reinterpret_cast<std::uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
            key.resize(static_cast<std::size_t>(length));
            FKeys.emplace(text, std::move(key));
        }
    }

    const UCollator* Collator() const { return FCollator.get(); }
    int Compare(const std::string& s1, const std::string& s2) const
    {
        const int order = FKeys.at(s1).compare(FKeys.at(s2));
        return (order > 0) - (order < 0);
    }

private:
    TCollator FCollator;
    std::unordered_map<std::string, std::string> FKeys;
};

// The binary insertion the list box does with an event. Text i afterwards is the one that was at
// the result's [i].
std::vector<int> InsertionOrder(const std::vector<std::string>& texts, const TextCompare& compare)
{
    return BinaryInsertionOrder(static_cast<int>(texts.size()), [&](int placed, int item) {
        return compare(texts[static_cast<std::size_t>(placed)], texts[static_cast<std::size_t>(item)]);
    });
}

std::vector<int> KeyOrderOf(const std::vector<std::string>& texts, const TPrimaryShortcut& shortcut,
                            const UCollator* collator, const TextCompare& compare)
{
    std::vector<const std::string*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(&text);
    return KeyOrder(std::move(pointers), shortcut, collator, compare);
}

// Names with their case and accent variants, ß, æ, and the letters of the locales' contractions
// and expansions (Czech and Slovak "ch", Danish "aa", Hungarian "dzs" and "cs", Serbian "dž" and
// "lj", Welsh "ll", "dd" and "ng", Lithuanian "y" beside "i", Spanish "ll"), some with a number,
// and characters beyond the code page: Czech ř, Polish ł, ó and ż, Greek, Cyrillic, Japanese and
// Chinese letters, combining marks (after an a, the ring above is the Danish å; after e, the
// acute makes é by another name) and a character of four bytes. Texts that agree in their
// primary weights, texts whose keys a contraction denies, and texts without keys that compare
// equal to texts with keys.
std::vector<std::string> Pool()
{
    std::vector<std::string> pool = AccentedNames();
    const std::vector<std::string> parts = {
        "Müller", "müller", "Muller", "MULLER", "Mueller", "Groß", "gross", "Æbel",   "aebel",  "Aa",        "aa",
        "å",      "ch",     "Ch",     "c",      "h",       "dzs",  "cs",    "dž",     "dz",     "lj",        "ll",
        "dd",     "ng",     "y",      "i",      "ý",       "é",    "e",     "E",      "š",      "s",         "ö",
        "o",      "-",      " ",      "\t",     "1",       "10",   "9",     "ř",      "r",      "Ł",         "ó",
        "ż",      "Σ",      "σ",      "Ж",      "ж",       "山",   "や",    "\u0301", "\u030A", "\U0001F600"};
    std::mt19937 random(16);
    while (pool.size() < 600) {
        std::string text;
        const int partCount = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < partCount; ++i)
            text += parts[random() % parts.size()];
        pool.push_back(text);
    }
    return pool;
}

// Lists of 0 to longest texts, each drawn by draw(random), ordered by keys in the locale and by
// the binary insertion: the same order, text for text.
template <class Draw>
void ExpectTheInsertionsOrder(const char* locale, const std::vector<std::string>& pool, int lists, Draw draw,
                              std::size_t longest = 300)
{
    SCOPED_TRACE(locale);
    const PoolCollation collation(locale, pool);
    const TPrimaryShortcut shortcut(collation.Collator());
    const TextCompare compare = [&collation](const std::string& s1, const std::string& s2) {
        return collation.Compare(s1, s2);
    };
    std::mt19937 random(7);
    for (int list = 0; list < lists; ++list) {
        std::vector<std::string> texts(random() % (longest + 1));
        for (std::string& text : texts)
            text = draw(random);
        ASSERT_EQ(KeyOrderOf(texts, shortcut, collation.Collator(), compare), InsertionOrder(texts, compare))
            << "list " << list;
    }
}

// The starts of the texts that share a long start, and of those that begin otherwise: a start
// of 60 characters (ending in a letter that begins a contraction in one locale or another: the
// Czech "ch", the Danish "aa"), the same in other case and accents (another text, but the same
// key), cut short at several places, and starts that come before and after it.
std::vector<std::string> Starts()
{
    const std::string start = "Müller-Lüdenscheidt Åström Jørgensen Große Straße 12 Björk Schön";
    std::vector<std::string> starts;
    for (const char* end : {"", "c", "a", "d"})
        starts.push_back(start + end);
    starts.push_back("müller-lüdenscheidt åström jørgensen große straße 12 björk schön");
    starts.push_back("Muller-Ludenscheidt Astrom Jorgensen Grosse Strasse 12 Bjork Schon");
    // Cut short, each where a character ends.
    for (const std::size_t length : {1, 8, 30, 68})
        starts.push_back(start.substr(0, length));
    for (const char* other : {"Aaron", "Müller-Lüdenscheidt A", "Zorro", "Ångström", "Öberg", "Müller-Lüdenscheidt Ł",
                              "Müller-Lüdenscheidt A\u030A"})
        starts.push_back(other);
    return starts;
}

// What follows a start: nothing, the letters that finish a contraction begun at the start's end,
// letters of one weight and of several, a number.
const std::vector<std::string> Ends = {"",    "h",  "a", "z", "ß",   "å",     "ä",      "ö", "e",
                                       "ære", "10", "9", "ø", "hus", " år 7", "\u030A", "ř", "\u0301h"};

} // namespace

// In every locale, the keys' order is the binary insertion's, text for text: ascending by the
// collation, canonically equivalent texts in reverse of their order before, whether they have
// keys or not. The locales whose shortcut is checked against the collation, and those of other
// scripts, sort by keys; so does a good part of the pool there, which is full of the letters of
// contractions and of characters beyond the code page. So does a shortcut without tables, as a
// short list's first sort has, which sorts every text by the comparison alone (on every eighth
// list).
TEST(KeyOrder, GivesTheBinaryInsertionsOrderInEveryLocale)
{
    const std::vector<std::string> pool = Pool();
    const struct {
        const char* Locale;
        bool Keyed;
    } locales[] = {
        {"", true},
        {"en_US", true},
        {"sv_SE", true},
        {"da_DK", true},
        {"fi_FI", true},
        {"cs_CZ", true},
        {"es@collation=traditional", true},
        {"de@collation=phonebook", true},
        {"hu_HU", true},
        {"tr_TR", true},
        {"fr_CA", true},
        {"ja", true},
        {"ca", true},
        {"sr_Latn_RS", false},
        {"sk_SK", false},
        {"lt_LT", false},
        {"cy_GB", false},
        {"pl_PL", true},
        {"el_GR", true},
        {"ru_RU", true},
        {"ja_JP", true},
        {"zh_CN", true},
    };
    for (const auto& [locale, keyed] : locales) {
        SCOPED_TRACE(locale);
        const PoolCollation collation(locale, pool);
        const TPrimaryShortcut shortcut(collation.Collator());
        const TPrimaryShortcut withoutTables;
        const TextCompare compare = [&collation](const std::string& s1, const std::string& s2) {
            return collation.Compare(s1, s2);
        };
        if (keyed) {
            ASSERT_TRUE(shortcut.HasPrimaryKeys());
            std::size_t withKeys = 0;
            std::vector<std::uint8_t> key(TPrimaryShortcut::MaxKeyWeights * 64 + 1);
            for (const std::string& text : pool)
                withKeys += shortcut.WritePrimaryKey(text, key.data()) != nullptr;
            EXPECT_GT(withKeys, pool.size() / 4);
        }
        std::mt19937 random(1);
        for (int list = 0; list < 1000; ++list) {
            std::vector<std::string> texts(random() % 301);
            for (std::string& text : texts)
                text = pool[random() % pool.size()];
            const std::vector<int> inserted = InsertionOrder(texts, compare);
            ASSERT_EQ(KeyOrderOf(texts, shortcut, collation.Collator(), compare), inserted) << "list " << list;
            // A short list's first sort, before any tables are made, has no keys: every text is
            // sorted by the comparison, so fewer lists show what it does.
            if (list % 8 == 0) {
                ASSERT_EQ(KeyOrderOf(texts, withoutTables, collation.Collator(), compare), inserted)
                    << "list " << list << " without tables";
            }
        }
    }
}

// Names beyond the code page in the order their locale gives them: Czech "ř" after "r" and "ch"
// after "h", Polish "ł" after "l", Danish "a" with a combining ring above as "å" after "z"; and
// canonically equivalent names, one with a key and one without, as a run in reverse of their
// order before, as the binary insertion leaves equal texts.
TEST(KeyOrder, OrdersNamesBeyondTheCodePageAsTheirLocaleDoes)
{
    const struct {
        const char* Locale;
        std::vector<std::string> Texts;
        std::vector<std::string> Sorted;
    } cases[] = {
        {"cs_CZ",
         {"Dvořák", "Chudoba", "Dvorský", "Hruška", "Cibulka"},
         {"Cibulka", "Dvorský", "Dvořák", "Hruška", "Chudoba"}},
        {"pl_PL",
         {"Łukasiewicz", "Mazur", "Lutek", "Żak", "Zieliński"},
         {"Lutek", "Łukasiewicz", "Mazur", "Zieliński", "Żak"}},
        {"da_DK", {"Aa\u030Agaard", "Zeuthen", "Abel"}, {"Abel", "Zeuthen", "Aa\u030Agaard"}},
        {"", {"Renée", "Rene\u0301e", "Renee", "Renée"}, {"Renee", "Renée", "Rene\u0301e", "Renée"}},
        {"", {"e\u0327\u0301", "e\u0301\u0327"}, {"e\u0301\u0327", "e\u0327\u0301"}},
    };
    for (const auto& [locale, texts, sorted] : cases) {
        SCOPED_TRACE(locale);
        const PoolCollation collation(locale, texts);
        const TPrimaryShortcut shortcut(collation.Collator());
        const std::vector<int> order = KeyOrderOf(
            texts, shortcut, collation.Collator(),
            [&collation](const std::string& s1, const std::string& s2) { return collation.Compare(s1, s2); });
        std::vector<std::string> ordered;
        for (const int i : order)
            ordered.push_back(texts[static_cast<std::size_t>(i)]);
        EXPECT_EQ(ordered, sorted);
    }
}

// Long runs of texts that only the collation's later levels tell apart: a name in every case and
// with accents, in composed and decomposed forms (canonically equivalent texts are one equal
// run), repeated, and with ½, ¼ or a soft hyphen, which have no key. Grouped by their bytes and
// ordered by sort keys, they keep the binary insertion's order, every equal run reversed.
TEST(KeyOrder, GivesTheInsertionsOrderOnRunsThatOnlyLaterLevelsTellApart)
{
    std::vector<std::string> pool;
    for (const char* first : {"a", "A", "á", "a\u0301", "Á", "å", "a\u030A", "ä"})
        for (const char* second : {"n", "N", "ň", "n\u030C", "ñ"})
            for (const char* end : {"", "½", "\u00AD", "¼x", "ő", "o\u030B", "ł"})
                pool.push_back(std::string("N") + first + second + "a" + end);
    for (const char* locale : {"", "hu_HU", "da_DK", "cs_CZ", "pl_PL", "ca", "es@collation=traditional", "ru_RU"})
        ExpectTheInsertionsOrder(
            locale, pool, 8, [&](std::mt19937& random) { return pool[random() % (random() % 2 ? 12 : pool.size())]; },
            2000);
}

// A list already in order, with or without texts added at its end, is sorted only past its
// ordered start and merged with it: equal texts and texts of the same key on both sides of the
// seam keep the binary insertion's order.
TEST(KeyOrder, GivesTheInsertionsOrderOnAListInOrderWithTextsAddedAtItsEnd)
{
    const std::vector<std::string> pool = Pool();
    for (const char* locale : {"", "da_DK", "cs_CZ"}) {
        SCOPED_TRACE(locale);
        const PoolCollation collation(locale, pool);
        const TPrimaryShortcut shortcut(collation.Collator());
        const TextCompare compare = [&collation](const std::string& s1, const std::string& s2) {
            return collation.Compare(s1, s2);
        };
        std::mt19937 random(3);
        for (const std::size_t added : {0, 1, 40, 400}) {
            std::vector<std::string> texts(1500);
            for (std::string& text : texts)
                text = pool[random() % pool.size()];
            std::stable_sort(texts.begin(), texts.end(),
                             [&](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
            for (std::size_t i = 0; i < added; ++i)
                texts.push_back(pool[random() % pool.size()]);
            ASSERT_EQ(KeyOrderOf(texts, shortcut, collation.Collator(), compare), InsertionOrder(texts, compare))
                << added << " added";
        }
    }
}

// Short lists are sorted by comparing long heads of their keys, long ones by radix passes over
// shorter heads: lists of up to 6,000 texts from the pool keep the binary insertion's order too.
TEST(KeyOrder, GivesTheBinaryInsertionsOrderOnLongLists)
{
    const std::vector<std::string> pool = Pool();
    for (const char* locale : {"", "da_DK", "cs_CZ", "es@collation=traditional", "sv_SE"})
        ExpectTheInsertionsOrder(
            locale, pool, 6, [&](std::mt19937& random) { return pool[random() % pool.size()]; }, 6000);
}

// The letters of a pair that may form a contraction (Danish "aa", Czech "ch", and "ll" beside
// "ch" in traditional Spanish) are found at every place of a text, across the eight characters
// whose ranks are looked at together and in a text's last few, in any case, and not where the
// letters stand apart.
TEST(KeyOrder, FindsThePairsOfAContractionWhereverTheyStand)
{
    std::vector<std::string> pool;
    for (const char* pair : {"aa", "Aa", "AA", "aá",
                             "á"
                             "a",
                             "ab", "ch", "Ch", "cH", "c", "h", "ll", "Ll", "l"})
        for (std::size_t before = 0; before < 18; ++before)
            for (std::size_t after = 0; after < 10; after += 3)
                pool.push_back(std::string(before, 'x') + pair + std::string(after, 'b'));
    for (const char* locale : {"da_DK", "cs_CZ", "es@collation=traditional"})
        ExpectTheInsertionsOrder(locale, pool, 100, [&](std::mt19937& random) { return pool[random() % pool.size()]; });
}

// Swedish, Danish and Finnish letters (å, ä, ö, æ, ø) have primary weights that continue into a
// second collation element; they get keys as letters of one weight do, and the texts made of them
// keep the binary insertion's order.
TEST(KeyOrder, KeysTheLettersWhoseWeightsContinueIntoASecondElement)
{
    const std::vector<std::string> names = AccentedNames();
    std::vector<std::string> pool = {"z"};
    for (const std::string& first : names)
        for (const std::string& second : names)
            pool.push_back(first + second);
    for (const char* locale : {"sv_SE", "da_DK", "fi_FI"}) {
        SCOPED_TRACE(locale);
        const PoolCollation collation(locale, pool);
        const TPrimaryShortcut shortcut(collation.Collator());
        std::vector<std::uint8_t> key(TPrimaryShortcut::MaxKeyWeights * 64 + 1);
        for (const char* text : {"å", "ä", "ö", "æ", "ø", "Åsa", "Jørgensen", "Åström"})
            EXPECT_NE(shortcut.WritePrimaryKey(text, key.data()), nullptr) << testing::PrintToString(text);
        // Beyond z, in the locale's own order.
        std::vector<std::uint8_t> z(key.size());
        const std::uint8_t* const zEnd = shortcut.WritePrimaryKey("z", z.data());
        const std::uint8_t* const ringEnd = shortcut.WritePrimaryKey("å", key.data());
        ASSERT_TRUE(zEnd && ringEnd);
        EXPECT_EQ(zEnd - z.data(), 1);
        EXPECT_EQ(ringEnd - key.data(), 1);
        EXPECT_LT(z[0], key[0]);
    }
    for (const char* locale : {"sv_SE", "da_DK", "fi_FI"})
        ExpectTheInsertionsOrder(locale, pool, 300, [&](std::mt19937& random) {
            return names[random() % names.size()] + names[random() % names.size()];
        });
}

// Texts with a long start in common, nine in ten of them, and the others beginning otherwise:
// before and after it, with the same key in other case or accents, cut short, and with
// contractions across the start's end. The keys made from the start's end, and the runs that
// pass over a long common part of their keys at once, give the binary insertion's order.
TEST(KeyOrder, GivesTheInsertionsOrderWhereTextsShareAStartOnlyInPart)
{
    const std::vector<std::string> starts = Starts();
    const std::vector<std::string> ends = Ends;
    std::vector<std::string> pool;
    for (const std::string& start : starts)
        for (const std::string& end : ends)
            for (const std::string& more : ends)
                pool.push_back(start + end + more);
    for (const char* locale : {"", "sv_SE", "da_DK", "fi_FI", "cs_CZ", "de@collation=phonebook"}) {
        // The start most texts share: in turn each of the full ones, which end in the letters of
        // the contractions.
        for (std::size_t shared = 0; shared < 4; ++shared)
            ExpectTheInsertionsOrder(locale, pool, 60, [&](std::mt19937& random) {
                const std::size_t start = random() % 10 < 9 ? shared : random() % starts.size();
                return starts[start] + ends[random() % ends.size()] + ends[random() % ends.size()];
            });
    }
}

// In a new process the empty event's order of short lists, which makes no tables, is the binary
// insertion's by lstrcmp. (Each test runs in a process of its own.)
TEST(KeyOrder, OrdersShortListsBeforeTheTablesAreMadeAsTheBinaryInsertion)
{
    // A sort of no texts makes no tables: it shows whether they are made.
    if (SystemShortcutFor(0).HasPrimaryKeys())
        GTEST_SKIP() << "the shortcut was made before this test";
    const std::vector<std::string> pool = Pool();
    const TextCompare byLstrcmp = [](const std::string& s1, const std::string& s2) { return lstrcmp(s1, s2); };
    std::mt19937 random(2);
    for (int list = 0; list < 20; ++list) {
        std::vector<std::string> texts(random() % 61);
        for (std::string& text : texts)
            text = pool[random() % pool.size()];
        ASSERT_EQ(LstrcmpOrder(texts), InsertionOrder(texts, byLstrcmp)) << "list " << list;
    }
    EXPECT_FALSE(SystemShortcutFor(0).HasPrimaryKeys());
}

// The list box without an event orders the benchmarks' four sets of texts, data values included,
// as a handler calling lstrcmp does, by keys.
TEST(KeyOrder, EmptyEventOrdersTheBenchmarksSetsAsAHandlerCallingLstrcmp)
{
    ASSERT_TRUE(LstrcmpOrderUsesKeys());
    for (const std::vector<std::string>& texts :
         {PhoneListTexts(), SharedPrefixTexts(), AccentedTexts(), MixedPrefixTexts()}) {
        Pairs items;
        for (const std::string& text : texts)
            items.emplace_back(text, static_cast<std::int32_t>(items.size()));
        ExpectEmptyEventOrdersAsLstrcmp(items);
    }
}
