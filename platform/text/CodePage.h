#pragma once
// The ANSI code page, Windows-1252, in which files and stored forms of the old platform keep
// their text; the platform itself keeps every text in UTF-8 (Utf8.h). Every byte round-trips:
// the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1
// control characters of the same value.

#include <QString>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

// The Unicode character a code page byte stands for.
char16_t AnsiCharToUnicode(unsigned char byte);

// The code page byte for a Unicode character, or nothing when the code page has none.
std::optional<unsigned char> UnicodeCharToAnsi(char16_t character);

QString AnsiToUnicode(std::string_view ansi);

// Whether every byte of the text is ASCII, which the code page and UTF-8 write alike. Eight bytes
// at a time (the last load may overlap the one before), inline: every comparison asks it.
inline bool IsAscii(std::string_view text)
{
    const char* const bytes = text.data();
    const std::size_t length = text.size();
    const auto load = [bytes]<class Word>(Word, std::size_t at) {
        Word word;
        std::memcpy(&word, bytes + at, sizeof word);
        return word;
    };
    if (length >= sizeof(std::uint64_t)) {
        std::uint64_t bits = load(std::uint64_t(), length - sizeof bits);
        for (std::size_t at = 0; at + sizeof bits < length; at += sizeof bits)
            bits |= load(std::uint64_t(), at);
        return (bits & 0x8080808080808080u) == 0;
    }
    if (length >= sizeof(std::uint32_t)) {
        const std::uint32_t bits = load(std::uint32_t(), 0) | load(std::uint32_t(), length - sizeof bits);
        return (bits & 0x80808080u) == 0;
    }
    unsigned bits = 0;
    for (std::size_t at = 0; at < length; ++at)
        bits |= static_cast<unsigned char>(bytes[at]);
    return (bits & 0x80u) == 0;
}

// The room that AnsiToUtf8 needs for a text of length bytes: three bytes for each (the euro sign
// and the other characters beyond U+07FF take three), and eight more that it may write past the
// end of what it returns, writing eight bytes at a time.
constexpr std::size_t Utf8Room(std::size_t length)
{
    return 3 * length + 8;
}

// Writes the text in UTF-8 to out, which has Utf8Room(ansi.size()) bytes, and returns the end of
// the UTF-8 text.
char* AnsiToUtf8(std::string_view ansi, char* out);
// The text in UTF-8, in a string of little more room than it needs; a text all in ASCII is
// copied as it is.
std::string AnsiToUtf8(std::string_view ansi);

// The text in the code page, or nothing when one of its characters has no byte there.
std::optional<std::string> UnicodeToAnsi(const QString& text);

// How bytes read as UTF-8 against the code page, for text that may have been written in either.
enum class TUtf8Fit {
    Ascii,    // only ASCII, which both write alike
    CodePage, // well-formed UTF-8 with a character beyond ASCII, and every character in the code page
    Other,    // not well-formed UTF-8 (overlong forms and surrogates included), or a character beyond it
};
// Looks at every byte of a text that is not all ASCII; IsAscii's speed otherwise.
TUtf8Fit HowUtf8Fits(std::string_view bytes);

// What Utf8ToAnsi took and gave: bytes of the UTF-8 text, and as many code page bytes as there
// were characters.
struct TUtf8Converted {
    std::size_t Read;
    std::size_t Written;
};
// Writes the code page bytes of the first characters of UTF-8 text, at most count of them, to out,
// which may be the text's own first byte (no character takes less than a byte). The characters
// read must fit: HowUtf8Fits is CodePage or Ascii for the text, or for a longer text it begins.
TUtf8Converted Utf8ToAnsi(std::string_view utf8, std::size_t count, char* out);
