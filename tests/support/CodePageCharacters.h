#pragma once
// The characters of the code page (CodePage.h) in UTF-8, as item texts hold them: what the
// tests of the collation's fast paths try every character of the code page with.

#include "platform/text/CodePage.h"

#include <array>
#include <string>
#include <string_view>

// The UTF-8 form of the character that the code page byte stands for.
inline std::string CodePageCharacter(unsigned char byte)
{
    const char ansi = static_cast<char>(byte);
    std::array<char, Utf8Room(1)> utf8;
    char* const end = AnsiToUtf8(std::string_view(&ansi, 1), utf8.data());
    return std::string(utf8.data(), static_cast<std::size_t>(end - utf8.data()));
}
