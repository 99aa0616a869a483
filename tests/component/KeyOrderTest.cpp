#include "component/KeyOrder.h"

#include "bench/support/PhoneTexts.h"
#include "component/TQuorvel.h"
#include "platform/text/CodePage.h"
#include "platform/text/Lstrcmp.h"
#include "tests/support/AccentedNames.h"
#include "tests/support/ItemContents.h"

#include <gtest/gtest.h>

#include <unicode/ucol.h>

#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// A locale's collation as lstrcmp collates (the identical level), by ICU's sort keys of a fixed
// pool of texts, made once: the keys compare as the collation does.
class PoolCollation {
public:
    PoolCollation(const char* locale, const std::vector<std::string>& pool)
    {
        UErrorCode status = U_ZERO_ERROR;
        FCollator.reset(ucol_open(locale, &status));
        EXPECT_TRUE(U_SUCCESS(status)) << locale;
        ucol_setStrength(FCollator.get(), UCOL_IDENTICAL);
        for (const std::string& text : pool) {
            std::u16string wide;
            for (const char byte : text)
                wide.push_back(AnsiCharToUnicode(static_cast<unsigned char>(byte)));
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
    std::unique_ptr<UCollator, CollatorCloser> FCollator;
    std::unordered_map<std::string, std::string> FKeys;
};

// The binary insertion the list box does with an event, written out plainly: each text in turn
// goes in front of every placed text that does not come before it. Text i afterwards is the one
// that was at the result's [i].
std::vector<int> InsertionOrder(const std::vector<std::string>& texts, const TextCompare& compare)
{
    std::vector<int> placed;
    for (int item = 0; item < static_cast<int>(texts.size()); ++item) {
        int lo = 0;
        int hi = static_cast<int>(placed.size()) - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (compare(texts[static_cast<std::size_t>(placed[static_cast<std::size_t>(mid)])],
                        texts[static_cast<std::size_t>(item)]) < 0)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        placed.insert(placed.begin() + lo, item);
    }
    return placed;
}

std::vector<int> KeyOrderOf(const std::vector<std::string>& texts, const TPrimaryShortcut& shortcut,
                            const TextCompare& compare)
{
    std::vector<const std::string*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(&text);
    return KeyOrder(std::move(pointers), shortcut, compare);
}

// Names with their case and accent variants, ß, æ, and the letters of the locales' contractions
// and expansions (Czech and Slovak "ch", Danish "aa", Hungarian "dzs" and "cs", Serbian "dž" and
// "lj", Welsh "ll", "dd" and "ng", Lithuanian "y" beside "i", Spanish "ll"), some with a number:
// texts that agree in their primary weights, and texts whose keys a contraction denies.
std::vector<std::string> Pool()
{
    std::vector<std::string> pool = AccentedNames();
    const std::vector<std::string> parts = {"M\xFCller",
                                            "m\xFCller",
                                            "Muller",
                                            "MULLER",
                                            "Mueller",
                                            "Gro\xDF",
                                            "gross",
                                            "\xC6"
                                            "bel",
                                            "aebel",
                                            "Aa",
                                            "aa",
                                            "\xE5",
                                            "ch",
                                            "Ch",
                                            "c",
                                            "h",
                                            "dzs",
                                            "cs",
                                            "d\x9E",
                                            "dz",
                                            "lj",
                                            "ll",
                                            "dd",
                                            "ng",
                                            "y",
                                            "i",
                                            "\xFD",
                                            "\xE9",
                                            "e",
                                            "E",
                                            "\x9A",
                                            "s",
                                            "\xF6",
                                            "o",
                                            "-",
                                            " ",
                                            "\t",
                                            "1",
                                            "10",
                                            "9"};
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

} // namespace

// In every locale, the keys' order is the binary insertion's, text for text: ascending by the
// collation, identical texts in reverse of their order before. The locales whose shortcut is
// checked against the collation sort by keys; so does a good part of the pool there, which is
// full of the letters of contractions.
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
    };
    for (const auto& [locale, keyed] : locales) {
        SCOPED_TRACE(locale);
        const PoolCollation collation(locale, pool);
        const TPrimaryShortcut shortcut(collation.Collator());
        const TextCompare compare = [&collation](const std::string& s1, const std::string& s2) {
            return collation.Compare(s1, s2);
        };
        if (keyed) {
            ASSERT_TRUE(shortcut.HasPrimaryKeys());
            std::size_t withKeys = 0;
            std::vector<std::uint8_t> key(TPrimaryShortcut::MaxKeyWeights * 64 + 1);
            for (const std::string& text : pool)
                withKeys += shortcut.WritePrimaryKey(text, key.data()) != nullptr;
            EXPECT_GT(withKeys, pool.size() / 3);
        }
        std::mt19937 random(1);
        for (int list = 0; list < 1000; ++list) {
            std::vector<std::string> texts(random() % 301);
            for (std::string& text : texts)
                text = pool[random() % pool.size()];
            ASSERT_EQ(KeyOrderOf(texts, shortcut, compare), InsertionOrder(texts, compare)) << "list " << list;
        }
    }
}

// The list box without an event orders the benchmarks' three sets, data values included, as a
// handler calling lstrcmp does, by keys.
TEST(KeyOrder, EmptyEventOrdersTheThreeSetsAsAHandlerCallingLstrcmp)
{
    ASSERT_TRUE(LstrcmpOrderUsesKeys());
    struct ByLstrcmp {
        void Compare(TWinControl*, const std::string& S1, const std::string& S2, int& leg) { leg = lstrcmp(S1, S2); }
    } byLstrcmp;
    for (const std::vector<std::string>& texts : {PhoneListTexts(), SharedPrefixTexts(), AccentedTexts()}) {
        Pairs items;
        for (const std::string& text : texts)
            items.emplace_back(text, static_cast<std::int32_t>(items.size()));
        TQuorvel byEvent(nullptr);
        TQuorvel withoutEvent(nullptr);
        AddAll(byEvent.Items(), items);
        AddAll(withoutEvent.Items(), items);
        byEvent.SetOnCompare(TCompareItemsEvent::Bind<&ByLstrcmp::Compare>(&byLstrcmp));
        withoutEvent.SetOnCompare({});
        EXPECT_EQ(Contents(withoutEvent.Items()), Contents(byEvent.Items()));
    }
}
