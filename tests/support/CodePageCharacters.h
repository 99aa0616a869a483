#pragma once
// The characters of the code page (CodePage.h) in UTF-8, as item texts hold them: what the
// tests of the collation's fast paths try every character of the code page with.

#include "platform/text/CodePage.h"

#include <string>

// The UTF-8 form of the character that the code page byte stands for.
inline std::string CodePageCharacter(unsigned char byte)
{
    const char16_t character = AnsiCharToUnicode(byte);
    std::string utf8;
    if (character < 0x80) {
        utf8 += static_cast<char>(character);
    } else if (character < 0x800) {
        utf8 += static_cast<char>(0xC0 | character >> 6);
        utf8 += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        utf8 += static_cast<char>(0xE0 | character >> 12);
        utf8 += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        utf8 += static_cast<char>(0x80 | (character & 0x3F));
    }
    return utf8;
}
