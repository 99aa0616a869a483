#pragma once
// The characters the entry field refuses, so that every entry can be kept in the list file
// (ListFile.h) and read back as it was typed.

// The characters that the list file cannot keep in an entry: a line break would end the entry's
// line, Ctrl-Z (U+001A) and the zero character the list's data on the next load. Each comes with
// what a notice calls it.
struct TUnkeptCharacter {
    char32_t Character;
    const char* Name;
};
inline constexpr TUnkeptCharacter ListFileCannotKeep[] = {
    {U'\r', "a line break"},
    {U'\n', "a line break"},
    {U'\x1A', "the Ctrl+Z character (U+001A)"},
    {U'\0', "a zero character"},
};
// The characters that other programs take for line ends, which the entry field refuses as well,
// so that no entry typed breaks a line elsewhere; a file that holds them keeps them in its entries.
inline constexpr char32_t OtherLineEnds[] = {U'\u0085', U'\u2028', U'\u2029'};
// Whether the entry field lets an entry hold the character: any but those above.
bool EntryCanHold(char32_t character);
