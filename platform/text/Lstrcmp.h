#pragma once
// The operating system's case-sensitive, locale-aware comparison of two zero-terminated texts
// in the ANSI code page. It is ICU collation for the user's locale (LC_ALL, then LC_COLLATE,
// then LANG; "C", "POSIX" or an unknown locale give the root collation) at the identical
// level, so only identical texts compare equal. Only the sign of the result means anything.
//
// A sort calls it hundreds of thousands of times, so what decides most pairs is inline: where
// the first differing characters' primary weights decide, the comparison ends there
// (PrimaryShortcut.h); texts in ASCII (which is UTF-8 as well, as ICU takes it) then go to the
// collation as they are, and texts beyond ASCII are converted to UTF-8 first.

#include "platform/text/CodePage.h"
#include "platform/text/PrimaryShortcut.h"

#include <unicode/ucol.h>

#include <cstring>
#include <string>
#include <string_view>

// The collator lstrcmp uses, opened on first use for the locale of that moment.
const UCollator* OpenedSystemCollator();
inline const UCollator* SystemCollator()
{
    static const UCollator* const collator = OpenedSystemCollator();
    return collator;
}

// The shortcut of the collator lstrcmp uses.
const TPrimaryShortcut& OpenedSystemShortcut();
inline const TPrimaryShortcut& SystemShortcut()
{
    static const TPrimaryShortcut& shortcut = OpenedSystemShortcut();
    return shortcut;
}

// The comparison of texts not both in ASCII, which converts them to UTF-8 (on the stack, for
// texts of item length).
int lstrcmpConverting(std::string_view s1, std::string_view s2);

// The collation alone of two zero-terminated texts in UTF-8. ICU finds the terminators faster
// than it walks given lengths.
inline int CollateUtf8(const char* s1, const char* s2)
{
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(SystemCollator(), s1, -1, s2, -1, &status);
}

// Both texts are zero-terminated at their length.
inline int lstrcmp(std::string_view s1, std::string_view s2, const char* zeroTerminated1, const char* zeroTerminated2)
{
    if (const int decided = SystemShortcut().Decide(s1, s2); decided != TPrimaryShortcut::Undecided)
        return decided;
    if (!IsAscii(s1) || !IsAscii(s2))
        return lstrcmpConverting(s1, s2);
    return CollateUtf8(zeroTerminated1, zeroTerminated2);
}

inline int lstrcmp(const char* s1, const char* s2)
{
    return lstrcmp(std::string_view(s1), std::string_view(s2), s1, s2);
}

// The same comparison of two texts that hold no zero byte, sparing the measuring of their length.
inline int lstrcmp(const std::string& s1, const std::string& s2)
{
    return lstrcmp(std::string_view(s1), std::string_view(s2), s1.c_str(), s2.c_str());
}
