#pragma once
// The ANSI code page, Windows-1252, in which every item text is kept. Text is converted only
// where it meets Qt. Every byte round-trips: the five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 control characters of the same value.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// The Unicode character a code page byte stands for.
char16_t AnsiCharToUnicode(unsigned char byte);

// The code page byte for a Unicode character, or nothing when the code page has none.
std::optional<unsigned char> UnicodeCharToAnsi(char16_t character);

QString AnsiToUnicode(std::string_view ansi);

// The most bytes that one code page byte takes in UTF-8 (the euro sign and the other characters
// beyond U+07FF take three).
inline constexpr std::size_t MaxUtf8BytesPerAnsiByte = 3;

// Writes the text in UTF-8 to out, which has room for MaxUtf8BytesPerAnsiByte bytes for each
// byte of ansi, and returns the end of what it wrote.
char* AnsiToUtf8(std::string_view ansi, char* out);

// The text in the code page, or nothing when one of its characters has no byte there.
std::optional<std::string> UnicodeToAnsi(const QString& text);
