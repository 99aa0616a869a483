// The Windows-1252 code page: every byte round trips, and conversion to and from UTF-8.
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
        EXPECT_EQ(AnsiToUtf8(text), utf8);
    }
}

// Only well-formed UTF-8 fits, and only with characters the code page has; what fits converts to
// the code page, one byte a character, in place.
TEST(CodePage, ReadsUtf8OfItsCharacters)
{
    const struct {
        const char* Name;
        std::string Utf8;
        TUtf8Fit Fit;
        std::string Ansi; // when it fits
    } cases[] = {
        {"empty", "", TUtf8Fit::Ascii, ""},
        {"ascii", "Anna 1\t", TUtf8Fit::Ascii, "Anna 1\t"},
        {"two and three bytes", "Zo\xC3\xAB \xE2\x82\xAC \xC3\xBF", TUtf8Fit::CodePage, "Zo\xEB \x80 \xFF"},
        {"a C1 control the code page keeps", "\xC2\x81", TUtf8Fit::CodePage, "\x81"},
        {"a C1 control it does not", "\xC2\x85", TUtf8Fit::Other, ""},
        {"a letter it does not", "\xC5\x81", TUtf8Fit::Other, ""},
        {"a byte order mark", "\xEF\xBB\xBF", TUtf8Fit::Other, ""},
        {"four bytes", "\xF0\x9F\x98\x80", TUtf8Fit::Other, ""},
        {"an overlong zero", std::string("a\xC0\x80", 3), TUtf8Fit::Other, ""},
        {"an overlong e acute", "\xE0\x83\xA9", TUtf8Fit::Other, ""},
        {"a surrogate", "\xED\xA0\x80", TUtf8Fit::Other, ""},
        {"a lone trail byte", "\xA9", TUtf8Fit::Other, ""},
        {"a sequence cut short", "Zo\xC3", TUtf8Fit::Other, ""},
        {"Windows-1252", "Jos\xE9", TUtf8Fit::Other, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        EXPECT_EQ(HowUtf8Fits(test.Utf8), test.Fit);
        if (test.Fit == TUtf8Fit::Other)
            continue;
        std::string text = test.Utf8;
        const TUtf8Converted converted = Utf8ToAnsi(text, text.size(), text.data());
        EXPECT_EQ(converted.Read, text.size());
        EXPECT_EQ(text.substr(0, converted.Written), test.Ansi);
    }
}

// The conversion stops after count characters, having read only their bytes: the rest of the
// text may even end inside a character.
TEST(CodePage, ConvertsTheFirstCharactersOfUtf8)
{
    const std::string utf8 = "\xE2\x82\xAC\xC3\xA9x\xE2\x82";
    std::string out(3, '?');
    const TUtf8Converted converted = Utf8ToAnsi(utf8, 3, out.data());
    EXPECT_EQ(converted.Read, 6u);
    EXPECT_EQ(converted.Written, 3u);
    EXPECT_EQ(out, "\x80\xE9x");
}
