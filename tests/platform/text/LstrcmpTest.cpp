// lstrcmp: case-sensitive comparison by the locale, of every byte of the code page and beyond.
#include "platform/text/Lstrcmp.h"

#include "tests/support/AccentedNames.h"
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
        {"\xE9t\xE9", "ete", 1}, // é (code page byte 0xE9) after e, before f
        {"\xE9t\xE9", "f", -1},
        {"\x80", "\x80", 0}, // €
    };
    for (const auto& test : cases)
        ExpectOrder(test.S1, test.S2, test.Sign);
}

// A byte beyond ASCII at any place in a text, also where a text's last eight bytes overlap, and
// in texts longer than any item: read as UTF-8, the lone byte 0xE9 would sort after "f".
TEST(Lstrcmp, ReadsEveryByteInTheCodePage)
{
    std::vector<std::size_t> lengths = {300};
    for (std::size_t length = 0; length <= 24; ++length)
        lengths.push_back(length);
    for (const std::size_t length : lengths) {
        const std::string prefix(length, 'x');
        ExpectOrder(prefix + "\xE9", prefix + "f", -1);
        ExpectOrder(prefix + "f", prefix + "\xE9", 1);
        ExpectOrder("\xE9" + prefix, "f" + prefix, -1);
    }
}

namespace {

// The collation of the texts widened to UTF-16, character by character: the order lstrcmp gives
// by any way of getting there.
int WidenedOrder(const std::string& s1, const std::string& s2)
{
    return CollatedSign(SystemCollator(), AnsiToUtf16(s1), AnsiToUtf16(s2));
}

} // namespace

// Accented names and every byte of the code page between two letters, each pair in both forms
// of lstrcmp.
TEST(Lstrcmp, OrdersTextsBeyondAsciiAsTheirCharactersCollate)
{
    std::vector<std::string> texts = AccentedNames();
    for (int byte = 1; byte < 256; ++byte)
        texts.push_back(std::string("a") + static_cast<char>(byte) + "b");
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = 0; j < texts.size(); ++j) {
            const int expected = WidenedOrder(texts[i], texts[j]);
            ASSERT_EQ(Sign(lstrcmp(texts[i], texts[j])), expected) << i << " vs " << j;
            ASSERT_EQ(Sign(lstrcmp(texts[i].c_str(), texts[j].c_str())), expected) << i << " vs " << j;
        }
}
