/*
 * Lets a test ask ICU itself how two UTF-8 texts are ordered. Each text goes through Utf8ToUtf16
 * first, because ucol_strcoll reads UTF-16, and then with an opened collator into CollatedSign.
 * The caller owns the collator and can use it for many comparisons.
 */
#include "tests/support/IcuCollators.h"

#include "tests/support/Sign.h"

#include <unicode/ustring.h>

#include <stdexcept>

TCollator OpenIdenticalCollator(const char* locale)
{
    UErrorCode status = U_ZERO_ERROR;
    TCollator collator(ucol_open(locale, &status));
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU opens no collator for \"") + locale + "\": " + u_errorName(status));
    ucol_setStrength(collator.get(), UCOL_IDENTICAL);
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    return collator;
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    // UTF-16 never needs more units than UTF-8 has bytes, so this buffer is large enough: "é" is 2
    // bytes but 1 unit.
    std::u16string wide(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &length, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &status);
    if (U_FAILURE(status))
        throw std::invalid_argument("not well-formed UTF-8");
    wide.resize(static_cast<std::size_t>(length));
    return wide;
}

int CollatedSign(const UCollator* collator, std::u16string_view s1, std::u16string_view s2)
{
    return Sign(
        ucol_strcoll(collator, s1.data(), static_cast<int32_t>(s1.size()), s2.data(), static_cast<int32_t>(s2.size())));
}
