#include "platform/text/CodePage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The UTF-8 form of each byte from 0x80 on: its bytes and how many there are.
struct Utf8Char {
    std::array<char, MaxUtf8BytesPerAnsiByte> Bytes;
    std::uint8_t Length;
};

constexpr Utf8Char EncodeUtf8(char16_t character)
{
    if (character < 0x800)
        return {{static_cast<char>(0xC0 | (character >> 6)), static_cast<char>(0x80 | (character & 0x3F)), 0}, 2};
    return {{static_cast<char>(0xE0 | (character >> 12)), static_cast<char>(0x80 | ((character >> 6) & 0x3F)),
             static_cast<char>(0x80 | (character & 0x3F))},
            3};
}

constexpr std::array<Utf8Char, 128> HighBytesInUtf8 = [] {
    std::array<Utf8Char, 128> table{};
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte)
        table[byte - 0x80] = EncodeUtf8(byte <= 0x9F ? HighControlRange[byte - 0x80] : static_cast<char16_t>(byte));
    return table;
}();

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

// Runs of ASCII, which is UTF-8 already, are copied eight bytes at a time.
char* AnsiToUtf8(std::string_view ansi, char* out)
{
    constexpr std::size_t Word = sizeof(std::uint64_t);
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    const char* at = ansi.data();
    const char* const end = at + ansi.size();
    while (at < end) {
        std::uint64_t word;
        if (end - at >= static_cast<std::ptrdiff_t>(Word) && (std::memcpy(&word, at, Word), (word & HighBits) == 0)) {
            std::memcpy(out, at, Word);
            at += Word;
            out += Word;
            continue;
        }
        const auto byte = static_cast<unsigned char>(*at++);
        if (byte < 0x80) {
            *out++ = static_cast<char>(byte);
            continue;
        }
        const Utf8Char& character = HighBytesInUtf8[byte - 0x80];
        std::memcpy(out, character.Bytes.data(), MaxUtf8BytesPerAnsiByte);
        out += character.Length;
    }
    return out;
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
