#include "platform/text/Lstrcmp.h"

// A sort calls lstrcmp hundreds of thousands of times, so what decides most pairs is inline in
// the header: where the first differing characters' primary weights decide, the comparison ends
// there (TPrimaryShortcut.h); the other texts go to ICU's collation of UTF-8 as they are.

#include "platform/text/CollationLocale.h"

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

} // namespace

namespace detail {

const UCollator* OpenedSystemCollator()
{
    static const auto collator = OpenCollator();
    return collator.get();
}

const TPrimaryShortcut& OpenedSystemShortcut()
{
    static const TPrimaryShortcut shortcut(SystemCollator());
    return shortcut;
}

// ICU finds the terminators faster than it walks given lengths.
int CollateUtf8(const char* s1, const char* s2)
{
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(SystemCollator(), s1, -1, s2, -1, &status);
}

} // namespace detail
