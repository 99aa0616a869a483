#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CodePage, EveryByteRoundTrips)
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    const QString unicode = AnsiToUnicode(all);
    ASSERT_EQ(unicode.size(), 256);
    EXPECT_EQ(UnicodeToAnsi(unicode), all);
}

TEST(CodePage, MapsWindows1252)
{
    const struct {
        unsigned char Byte;
        char16_t Unicode;
    } cases[] = {
        {'A', u'A'},       {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8A, u'\u0160'}, {0x9D, u'\u009D'},
        {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.Byte));
        EXPECT_EQ(AnsiCharToUnicode(test.Byte), test.Unicode);
        EXPECT_EQ(UnicodeCharToAnsi(test.Unicode), test.Byte);
    }
}

TEST(CodePage, HasNoByteForCharactersOutsideIt)
{
    for (const char16_t character : {u'\u0100', u'\u0080', u'\u20AD', u'\u4E2D'})
        EXPECT_EQ(UnicodeCharToAnsi(character), std::nullopt) << static_cast<int>(character);
    EXPECT_EQ(UnicodeToAnsi(QStringLiteral("caf\u00E9 \u20AC")), std::string("caf\xE9 \x80"));
    EXPECT_EQ(UnicodeToAnsi(QStringLiteral("\u0100")), std::nullopt);
}

// Every byte alone, and bytes beyond ASCII before, inside and after runs of ASCII long enough to
// be copied a word at a time, and at the end of a text or not: the UTF-8 is Qt's for the same
// characters, and nothing is written beyond the room asked for.
TEST(CodePage, ConvertsToUtf8)
{
    std::vector<std::string> texts = {""};
    for (int byte = 1; byte < 256; ++byte)
        texts.emplace_back(1, static_cast<char>(byte));
    for (const std::size_t run : {7, 8, 9, 16, 17})
        for (const char* high : {"\x80", "\xE9", "\xFF\x81"}) {
            const std::string ascii(run, 'a');
            texts.push_back(high + ascii + high + ascii + high);
            texts.push_back(high + ascii + "bc");
            texts.push_back(ascii + high + ascii);
        }
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        std::string utf8(Utf8Room(text.size()) + 1, '?');
        const char* const end = AnsiToUtf8(text, utf8.data());
        EXPECT_EQ(utf8.back(), '?');
        utf8.resize(static_cast<std::size_t>(end - utf8.data()));
        EXPECT_EQ(utf8, AnsiToUnicode(text).toStdString());
    }
}
