// lstrcmp: case-sensitive comparison by the locale, of every byte of the code page and beyond.
#include "platform/text/Lstrcmp.h"

#include "tests/support/AccentedNames.h"
#include "tests/support/CodePageCharacters.h"
#include "tests/support/IcuCollators.h"
#include "tests/support/Sign.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Both forms, which must agree.
void ExpectOrder(const std::string& s1, const std::string& s2, int sign)
{
    SCOPED_TRACE(testing::PrintToString(s1) + " vs " + testing::PrintToString(s2));
    EXPECT_EQ(Sign(lstrcmp(s1.c_str(), s2.c_str())), sign);
    EXPECT_EQ(Sign(lstrcmp(s1, s2)), sign);
}

} // namespace

// The tests run in en_US.
TEST(Lstrcmp, ComparesCaseSensitivelyByLocale)
{
    const struct {
        const char* S1;
        const char* S2;
        int Sign;
    } cases[] = {
        {"apple", "banana", -1},
        {"banana", "apple", 1},
        {"same", "same", 0},
        {"", "a", -1},
        {"a", "A", -1}, // case decides, lower case first
        {"Anna", "anna", 1},
        {"Zoe", "anna", 1}, // letters before case
        {"a-b", "ab", -1},  // punctuation counts
        {"a\x01"
         "b",
         "ab", -1}, // an ignorable character still tells texts apart
        {"ab",
         "a\x01"
         "b",
         1},
        {"été", "ete", 1}, // é after e, before f
        {"été", "f", -1},
        {"€", "€", 0},
        {"été", "e\u0301te\u0301", 0},         // canonically equivalent
        {"e\u0327\u0301", "e\u0301\u0327", 0}, // the same marks in another order
        {"Dvořák", "Dvorak", 1},               // ř after r where the primary weights agree
        {"Dvořák", "Dvorský", -1},             // but its primary weight is r's in en_US
        {"Łukasiewicz", "Lukasiewicz", 1},
        {"Σωκράτης", "Zeus", 1}, // Greek after Latin
        {"山田", "Σωκράτης", 1},
        {"a\xE9", "a\x80", 1}, // not UTF-8: the same to ICU, told apart by their bytes
        {"a\x80", "a\xE9", -1},
        {"a\xE9", "a\xE9", 0},
    };
    for (const auto& test : cases)
        ExpectOrder(test.S1, test.S2, test.Sign);
}

// A character of two bytes at any place in a text, also where a text's last eight bytes overlap,
// and in texts longer than any item; and the same character as a letter and a combining mark,
// which the texts' first differing byte cuts apart.
TEST(Lstrcmp, ReadsEveryCharacterWhole)
{
    std::vector<std::size_t> lengths = {300};
    for (std::size_t length = 0; length <= 24; ++length)
        lengths.push_back(length);
    for (const std::size_t length : lengths) {
        const std::string prefix(length, 'x');
        ExpectOrder(prefix + "é", prefix + "f", -1);
        ExpectOrder(prefix + "f", prefix + "é", 1);
        ExpectOrder("é" + prefix, "f" + prefix, -1);
        ExpectOrder(prefix + "é", prefix + "è", -1); // the same first byte
        ExpectOrder(prefix + "e\u0301" + prefix, prefix + "é" + prefix, 0);
        ExpectOrder(prefix + "a\u0301", prefix + "b", -1);
    }
}

namespace {

// The collation of the texts in UTF-16: the order lstrcmp gives by any way of getting there.
int WidenedOrder(const std::string& s1, const std::string& s2)
{
    return CollatedSign(SystemCollator(), Utf8ToUtf16(s1), Utf8ToUtf16(s2));
}

} // namespace

// Accented names, names beyond the code page and every character of the code page between two
// letters and before a combining mark, each pair in both forms of lstrcmp.
TEST(Lstrcmp, OrdersTextsBeyondAsciiAsTheirCharactersCollate)
{
    std::vector<std::string> texts = AccentedNames();
    for (const std::string& name : NamesBeyondTheCodePage())
        texts.push_back(name);
    for (int byte = 1; byte < 256; ++byte) {
        const std::string character = CodePageCharacter(static_cast<unsigned char>(byte));
        texts.push_back("a" + character + "b");
        texts.push_back("a" + character + "\u0301");
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = 0; j < texts.size(); ++j) {
            const int expected = WidenedOrder(texts[i], texts[j]);
            ASSERT_EQ(Sign(lstrcmp(texts[i], texts[j])), expected) << i << " vs " << j;
            ASSERT_EQ(Sign(lstrcmp(texts[i].c_str(), texts[j].c_str())), expected) << i << " vs " << j;
        }
}

// In a new process lstrcmp calls the collation alone until that has cost about what the
// shortcut's tables do, and a sort of a short list gets a shortcut without tables meanwhile;
// the order is the same before the tables and after. (Each test runs in a process of its own.)
TEST(Lstrcmp, MakesItsTablesOnlyOnceTheyPay)
{
    // A sort of no texts makes no tables: it shows whether they are made.
    if (SystemShortcutFor(0).HasPrimaryKeys())
        GTEST_SKIP() << "the shortcut was made before this test";
    const std::vector<std::string> texts = AccentedNames();
    std::vector<int> before;
    for (const std::string& s1 : texts)
        for (const std::string& s2 : texts)
            before.push_back(Sign(lstrcmp(s1, s2)));
    ASSERT_LT(before.size(), 32768u);
    EXPECT_FALSE(SystemShortcutFor(100).HasPrimaryKeys());
    int calls = static_cast<int>(before.size());
    while (!SystemShortcutFor(0).HasPrimaryKeys() && calls <= 32768) {
        lstrcmp("Müller", "Muller");
        ++calls;
    }
    EXPECT_EQ(calls, 32768);
    std::vector<int> after;
    for (const std::string& s1 : texts)
        for (const std::string& s2 : texts)
            after.push_back(Sign(lstrcmp(s1, s2)));
    EXPECT_EQ(after, before);
    EXPECT_EQ(&SystemShortcutFor(0), &SystemShortcut());
}

// A sort long enough that its comparisons by the collation alone would cost about what the
// tables do makes them at once.
TEST(Lstrcmp, MakesItsTablesForALongSort)
{
    EXPECT_TRUE(SystemShortcutFor(4000).HasPrimaryKeys());
    EXPECT_EQ(&SystemShortcutFor(0), &SystemShortcut());
}
