#pragma once
// The operating system's case-sensitive, locale-aware comparison of two zero-terminated texts
// in UTF-8. It is ICU collation for the user's locale (LC_ALL, then LC_COLLATE, then LANG; "C",
// "POSIX" or an unknown locale give the root collation) at the identical level, so only
// canonically equivalent texts compare equal ("é" and "e" followed by U+0301 do; the texts are
// not normalised). Bytes that are not well-formed UTF-8 collate as ICU reads them (each as
// U+FFFD), and where that makes two texts of other bytes equal, their bytes decide: no two texts
// compare equal that are not canonically equivalent. Only the sign of the result means anything.

#include "platform/text/TPrimaryShortcut.h"

#include <unicode/ucol.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

// What the inline functions below call; not for use elsewhere.
namespace detail {

const UCollator* OpenedSystemCollator();
const TPrimaryShortcut& OpenedSystemShortcut();

// The system shortcut once it is made, null before.
extern std::atomic<const TPrimaryShortcut*> MadeSystemShortcut;

// The collation of two zero-terminated texts in UTF-8, given both ways.
int CollateUtf8(std::string_view s1, std::string_view s2, const char* zeroTerminated1, const char* zeroTerminated2);

// The same before the shortcut is made, which it makes once the collation has been called so
// often that its tables pay for themselves.
int CollateUtf8BeforeShortcut(std::string_view s1, std::string_view s2, const char* zeroTerminated1,
                              const char* zeroTerminated2);

} // namespace detail

// The collator lstrcmp uses, opened on first use for the locale of that moment.
inline const UCollator* SystemCollator()
{
    static const UCollator* const collator = detail::OpenedSystemCollator();
    return collator;
}

// The shortcut of that collator (TPrimaryShortcut.h), made on first use. Its tables cost a few
// milliseconds to make (more in some locales), what a few tens of thousands of calls of the
// collation cost: lstrcmp itself makes them only once it has called the collation that often.
inline const TPrimaryShortcut& SystemShortcut()
{
    static const TPrimaryShortcut& shortcut = detail::OpenedSystemShortcut();
    return shortcut;
}

// The shortcut for a sort of that many texts by lstrcmp: SystemShortcut() where it is made or
// where the sort's comparisons by the collation alone would cost about what its tables do, and
// otherwise a shortcut without tables (its texts then have no keys), so that a short list pays
// for no tables.
const TPrimaryShortcut& SystemShortcutFor(std::size_t texts);

inline int lstrcmp(std::string_view s1, std::string_view s2, const char* zeroTerminated1, const char* zeroTerminated2)
{
    const TPrimaryShortcut* const shortcut = detail::MadeSystemShortcut.load(std::memory_order_acquire);
    if (!shortcut)
        return detail::CollateUtf8BeforeShortcut(s1, s2, zeroTerminated1, zeroTerminated2);
    if (const TPrimaryShortcut::TOrder order = shortcut->Decide(s1, s2); order != TPrimaryShortcut::TOrder::Undecided)
        return static_cast<int>(order); // Less, Same and Greater are their signs
    return detail::CollateUtf8(s1, s2, zeroTerminated1, zeroTerminated2);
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
