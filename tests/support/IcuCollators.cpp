// ICU collators as lstrcmp opens its own, and the code page's texts in UTF-16 for them.
#include "tests/support/IcuCollators.h"

#include "platform/text/CodePage.h"
#include "tests/support/Sign.h"

#include <stdexcept>

TCollator OpenIdenticalCollator(const char* locale)
{
    UErrorCode status = U_ZERO_ERROR;
    TCollator collator(ucol_open(locale, &status));
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU opens no collator for \"") + locale + "\": " + u_errorName(status));
    ucol_setStrength(collator.get(), UCOL_IDENTICAL);
    return collator;
}

std::u16string AnsiToUtf16(std::string_view ansi)
{
    std::u16string wide;
    wide.reserve(ansi.size());
    for (const char byte : ansi)
        wide.push_back(AnsiCharToUnicode(static_cast<unsigned char>(byte)));
    return wide;
}

int CollatedSign(const UCollator* collator, std::u16string_view s1, std::u16string_view s2)
{
    return Sign(
        ucol_strcoll(collator, s1.data(), static_cast<int32_t>(s1.size()), s2.data(), static_cast<int32_t>(s2.size())));
}
