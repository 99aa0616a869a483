#include "platform/text/CodePage.h"

#include <unicode/utf8.h>

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace {

// 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The UTF-8 form of each byte: its bytes, first in the lowest, and how many there are in the
// highest byte.
constexpr std::uint32_t EncodeUtf8(char16_t character)
{
    if (character < 0x80)
        return character | 1u << 24;
    if (character < 0x800)
        return (0xC0u | character >> 6) | (0x80u | (character & 0x3Fu)) << 8 | 2u << 24;
    return (0xE0u | character >> 12) | (0x80u | (character >> 6 & 0x3Fu)) << 8 | (0x80u | (character & 0x3Fu)) << 16 |
        3u << 24;
}

constexpr std::array<std::uint32_t, 256> Utf8OfByte = [] {
    std::array<std::uint32_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte)
        table[byte] =
            EncodeUtf8(byte >= 0x80 && byte <= 0x9F ? HighControlRange[byte - 0x80] : static_cast<char16_t>(byte));
    return table;
}();

constexpr std::uint64_t HighBits = 0x8080808080808080u;

// One byte, without a branch: four bytes are written, as many as it takes are kept.
inline void PutUtf8(unsigned char byte, char*& out)
{
    const std::uint32_t utf8 = Utf8OfByte[byte];
    std::memcpy(out, &utf8, sizeof utf8);
    out += utf8 >> 24;
}

// The code page byte of a character read from UTF-8, or nothing; U8_NEXT reads bytes that are
// not well-formed UTF-8 as a negative value.
std::optional<unsigned char> AnsiOfCodePoint(UChar32 character)
{
    if (character < 0 || character > 0xFFFF)
        return std::nullopt;
    return UnicodeCharToAnsi(static_cast<char16_t>(character));
}

} // namespace

char16_t AnsiCharToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return HighControlRange[byte - 0x80];
    return byte;
}

std::optional<unsigned char> UnicodeCharToAnsi(char16_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<unsigned char>(character);
    for (std::size_t i = 0; i < HighControlRange.size(); ++i)
        if (HighControlRange[i] == character)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

QString AnsiToUnicode(std::string_view ansi)
{
    QString text(static_cast<qsizetype>(ansi.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : ansi)
        *out++ = QChar(AnsiCharToUnicode(static_cast<unsigned char>(byte)));
    return text;
}

// Eight bytes at a time: a word all in ASCII, which is UTF-8 already, as it is, any other byte by
// byte without a branch. The last few bytes of a longer text are taken as the end of its last
// word, which is nearly always ASCII.
char* AnsiToUtf8(std::string_view ansi, char* out)
{
    const auto* at = reinterpret_cast<const unsigned char*>(ansi.data());
    const auto* const end = at + ansi.size();
    constexpr std::size_t Word = sizeof(std::uint64_t);
    std::uint64_t word;
    while (static_cast<std::size_t>(end - at) >= Word) {
        std::memcpy(&word, at, Word);
        if ((word & HighBits) == 0) {
            std::memcpy(out, &word, Word);
            out += Word;
        } else {
            for (std::size_t byte = 0; byte < Word; ++byte)
                PutUtf8(at[byte], out);
        }
        at += Word;
    }
    const auto rest = static_cast<std::size_t>(end - at);
    if (rest > 0 && ansi.size() >= Word) {
        std::memcpy(&word, end - Word, Word);
        word >>= 8 * (Word - rest);
        if ((word & HighBits) == 0) {
            std::memcpy(out, &word, Word);
            return out + rest;
        }
    }
    while (at < end)
        PutUtf8(*at++, out);
    return out;
}

std::string AnsiToUtf8(std::string_view ansi)
{
    if (IsAscii(ansi))
        return std::string(ansi);
    // The exact size, so that a list of many texts holds no spare room; and the eight bytes
    // that the conversion may write past the end.
    std::size_t size = 0;
    for (const char byte : ansi)
        size += Utf8OfByte[static_cast<unsigned char>(byte)] >> 24;
    std::string utf8(size + 8, '\0');
    utf8.resize(static_cast<std::size_t>(AnsiToUtf8(ansi, utf8.data()) - utf8.data()));
    return utf8;
}

std::optional<std::string> UnicodeToAnsi(const QString& text)
{
    std::string ansi;
    ansi.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar character : text) {
        const auto byte = UnicodeCharToAnsi(character.unicode());
        if (!byte)
            return std::nullopt;
        ansi.push_back(static_cast<char>(*byte));
    }
    return ansi;
}

TUtf8Fit HowUtf8Fits(std::string_view bytes)
{
    if (IsAscii(bytes))
        return TUtf8Fit::Ascii;
    const auto* const text = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size();) {
        UChar32 character;
        U8_NEXT(text, at, bytes.size(), character);
        if (!AnsiOfCodePoint(character))
            return TUtf8Fit::Other;
    }
    return TUtf8Fit::CodePage;
}

TUtf8Converted Utf8ToAnsi(std::string_view utf8, std::size_t count, char* out)
{
    const auto* const text = reinterpret_cast<const std::uint8_t*>(utf8.data());
    TUtf8Converted converted{.Read = 0, .Written = 0};
    while (converted.Written < count && converted.Read < utf8.size()) {
        UChar32 character;
        U8_NEXT(text, converted.Read, utf8.size(), character);
        const std::optional<unsigned char> byte = AnsiOfCodePoint(character);
        assert(byte && "the text fits the code page");
        out[converted.Written++] = static_cast<char>(*byte);
    }
    return converted;
}
