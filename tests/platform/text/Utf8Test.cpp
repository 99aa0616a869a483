// UTF-8: counting and cutting by characters, and telling well-formed UTF-8.
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

// Characters of one to four bytes, before, at and after the count: the prefix ends after the
// count's last character, never inside one, and the length counts characters.
TEST(Utf8, CountsAndCutsByCharacters)
{
    const struct {
        const char* Name;
        std::string Text;
        std::size_t Count;
        std::size_t Prefix;
        std::size_t Length;
    } cases[] = {
        {"empty", "", 3, 0, 0},
        {"shorter in bytes than the count", "ab", 3, 2, 2},
        {"ASCII cut", "abcdef", 3, 3, 6},
        {"two bytes a character", "\u00E9\u00E9\u00E9\u00E9", 3, 6, 4},
        {"three bytes", "\u20AC\u20AC\u20AC\u20AC", 2, 6, 4},
        {"four bytes", "a\U0001F600\U0001F600", 2, 5, 3},
        {"as many characters as the count", "\u00E9\u5C71\U0001F600", 3, 9, 3},
        {"a combining mark is a character of its own", "e\u0301e\u0301", 1, 1, 4},
        {"a count of none", "\u00E9", 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Utf8PrefixSize(c.Text, c.Count), c.Prefix);
        EXPECT_EQ(Utf8Length(c.Text), c.Length);
    }
}

TEST(Utf8, TellsWellFormedUtf8)
{
    const struct {
        const char* Name;
        std::string Bytes;
        bool Utf8;
    } cases[] = {
        {"empty", "", true},
        {"ASCII", "Anna 1\t", true},
        {"every length", "\u00E9\u20AC\U0001F600\u0085\u2028", true},
        {"the highest character", "\xF4\x8F\xBF\xBF", true},
        {"beyond it", "\xF4\x90\x80\x80", false},
        {"an overlong zero", std::string("a\xC0\x80", 3), false},
        {"an overlong e acute", "\xE0\x83\xA9", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"a lone trail byte", "\xA9", false},
        {"a sequence cut short", "Zo\xC3", false},
        {"Windows-1252", "Jos\xE9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUtf8(c.Bytes), c.Utf8) << c.Name;
}
