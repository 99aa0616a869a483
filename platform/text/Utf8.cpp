/*
 * Finds character boundaries by counting the bytes that start a character, without decoding, so
 * the counts hold only for well-formed text; IsUtf8 alone decodes.
 */
#include "platform/text/Utf8.h"

#include "platform/text/CodePage.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace {

// A byte that continues a character rather than starts one: 10xxxxxx.
bool IsTrailByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

} // namespace

std::size_t Utf8PrefixSize(std::string_view text, std::size_t count)
{
    // Each character takes at least one byte, so this text cannot hold more than count characters.
    if (text.size() <= count)
        return text.size();
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Only a starting byte raises characters: for "aéb" and count 2, the starts are at 0, 1
        // and 3, and the third returns 3.
        if (!IsTrailByte(text[at]) && characters++ == count)
            return at;
    }
    return text.size();
}

std::size_t Utf8Length(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char byte) { return !IsTrailByte(byte); }));
}

bool IsUtf8(std::string_view bytes)
{
    if (IsAscii(bytes))
        return true;
    const auto* const text = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size();) {
        UChar32 character;
        // U8_NEXT itself moves at past the bytes it read, and gives a negative character for an
        // ill-formed sequence.
        U8_NEXT(text, at, bytes.size(), character);
        if (character < 0)
            return false;
    }
    return true;
}
