#include "platform/text/Lstrcmp.h"

// A sort calls lstrcmp hundreds of thousands of times, so what decides most pairs is inline in
// the header: where the first differing characters' primary weights decide, the comparison ends
// there (TPrimaryShortcut.h); the other texts go to ICU's collation of UTF-8 as they are.

#include "platform/text/CollationLocale.h"

#include <unicode/utf8.h>

#include <atomic>
#include <bit>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

std::unique_ptr<UCollator, CollatorCloser> OpenCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, CollatorCloser> collator(ucol_open(UserCollationLocale().c_str(), &status));
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU collation is not available: ") + u_errorName(status));
    ucol_setStrength(collator.get(), UCOL_IDENTICAL);
    // Canonically equivalent texts, whose combining marks stand in another order, collate
    // alike only where ICU normalises the texts that need it.
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU collation is not available: ") + u_errorName(status));
    return collator;
}

// How many calls of the collation cost about what the shortcut's tables do to make: at about
// 0.1 microseconds a call of the collation against a tenth of it for the shortcut, about half
// the tables' cost in the root collation (6 ms; up to three times that in other locales).
constexpr unsigned CallsThatPayForTheShortcut = 1u << 15;

// The calls of the collation made before the shortcut.
std::atomic<unsigned> CollationCalls{0};

bool IsWellFormed(std::string_view text)
{
    const auto* const bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
        UChar32 character = 0;
        U8_NEXT(bytes, at, length, character);
        if (character < 0)
            return false;
    }
    return true;
}

} // namespace

namespace detail {

const UCollator* OpenedSystemCollator()
{
    static const auto collator = OpenCollator();
    return collator.get();
}

std::atomic<const TPrimaryShortcut*> MadeSystemShortcut{nullptr};

const TPrimaryShortcut& OpenedSystemShortcut()
{
    static const TPrimaryShortcut shortcut(SystemCollator());
    MadeSystemShortcut.store(&shortcut, std::memory_order_release);
    return shortcut;
}

int CollateUtf8BeforeShortcut(std::string_view s1, std::string_view s2, const char* zeroTerminated1,
                              const char* zeroTerminated2)
{
    // Not a read-modify-write, which would cost each call more than the count is worth: calls
    // on other threads at once may be counted as one.
    const unsigned calls = CollationCalls.load(std::memory_order_relaxed) + 1;
    CollationCalls.store(calls, std::memory_order_relaxed);
    if (calls >= CallsThatPayForTheShortcut)
        SystemShortcut();
    return CollateUtf8(s1, s2, zeroTerminated1, zeroTerminated2);
}

// ICU finds the terminators faster than it walks given lengths. Texts that collate equal are
// nearly always canonically equivalent; only those are looked at for bytes that are not UTF-8.
int CollateUtf8(std::string_view s1, std::string_view s2, const char* zeroTerminated1, const char* zeroTerminated2)
{
    UErrorCode status = U_ZERO_ERROR;
    const int order = ucol_strcollUTF8(SystemCollator(), zeroTerminated1, -1, zeroTerminated2, -1, &status);
    if (order != 0 || (IsWellFormed(s1) && IsWellFormed(s2)))
        return order;
    return s1.compare(s2);
}

} // namespace detail

const TPrimaryShortcut& SystemShortcutFor(std::size_t texts)
{
    if (const TPrimaryShortcut* const made = detail::MadeSystemShortcut.load(std::memory_order_acquire))
        return *made;
    // About as many comparisons as a sort of the texts makes: texts times log2(texts).
    const std::size_t comparisons = texts * static_cast<std::size_t>(std::bit_width(texts));
    if (CollationCalls.load(std::memory_order_relaxed) + comparisons >= CallsThatPayForTheShortcut)
        return SystemShortcut();
    static const TPrimaryShortcut withoutTables;
    return withoutTables;
}
