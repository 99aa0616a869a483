#pragma once
// The operating system's case-sensitive, locale-aware comparison of two zero-terminated texts
// in the ANSI code page. It is ICU collation for the user's locale (LC_ALL, then LC_COLLATE,
// then LANG; "C", "POSIX" or an unknown locale give the root collation) at the identical
// level, so only identical texts compare equal. Only the sign of the result means anything.

#include <unicode/ucol.h>

#include <string>

int lstrcmp(const char* s1, const char* s2);
// The same comparison of two texts that hold no zero byte, sparing the measuring of their length.
int lstrcmp(const std::string& s1, const std::string& s2);

// The same comparison of two zero-terminated texts already converted to UTF-8 (AnsiToUtf8), for
// a caller that compares each text many times and converts it once.
int lstrcmpUtf8(const char* s1, const char* s2);

// The collator lstrcmp uses, opened on first use for the locale of that moment.
const UCollator* SystemCollator();
