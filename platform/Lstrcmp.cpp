/*
 * Compares two zero-terminated ANSI texts in the sorting order of the user's locale, through ICU.
 * The collator is opened at the first comparison and shared by later ones. Both texts are measured
 * first: a pair that is pure ASCII goes to ICU as it stands, while any other pair is converted to
 * UTF-16 through the code page.
 */
#include "Lstrcmp.h"

#include "CodePage.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

std::string CollationLocale()
{
    // The first variable that is set and not empty decides. Encoding and modifier are cut off, so
    // de_DE.UTF-8 gives de_DE, and C.UTF-8 counts as C.
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        std::string name(value);
        name = name.substr(0, name.find_first_of(".@"));
        if (name == "C" || name == "POSIX")
            return {};
        return name;
    }
    return {};
}

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

std::unique_ptr<UCollator, CollatorCloser> OpenCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, CollatorCloser> collator(ucol_open(CollationLocale().c_str(), &status));
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU collation is not available: ") + u_errorName(status));
    // Texts that tie on letters, accents and case are still told apart by their code points.
    ucol_setStrength(collator.get(), UCOL_IDENTICAL);
    return collator;
}

// Length of a zero-terminated text, and whether all of it is ASCII (then it is UTF-8 as well).
std::size_t MeasureAscii(const char* text, bool& ascii)
{
    // Collects the bits of all bytes, so one high byte is enough: 0x61 and 0xE4 give 0xE5, which
    // has bit 7 set.
    unsigned char seen = 0;
    std::size_t length = 0;
    for (; text[length] != '\0'; ++length)
        seen |= static_cast<unsigned char>(text[length]);
    ascii = (seen & 0x80) == 0;
    return length;
}

std::u16string Widen(const char* text, std::size_t length)
{
    std::u16string wide(length, u'\0');
    for (std::size_t i = 0; i < length; ++i)
        wide[i] = AnsiCharToUnicode(static_cast<unsigned char>(text[i]));
    return wide;
}

} // namespace

const UCollator* SystemCollator()
{
    // Later changes to the locale variables have no effect. If opening throws, the next call tries
    // again.
    static const auto collator = OpenCollator();
    return collator.get();
}

int lstrcmp(const char* s1, const char* s2)
{
    const UCollator* collator = SystemCollator();
    bool ascii1 = false;
    bool ascii2 = false;
    const std::size_t length1 = MeasureAscii(s1, ascii1);
    const std::size_t length2 = MeasureAscii(s2, ascii2);
    UCollationResult result;
    // ICU needs both texts in one encoding, so a single non-ASCII text sends both through Widen.
    if (ascii1 && ascii2) {
        UErrorCode status = U_ZERO_ERROR;
        result = ucol_strcollUTF8(collator, s1, static_cast<int32_t>(length1), s2,
                                  static_cast<int32_t>(length2), &status);
    } else {
        const std::u16string wide1 = Widen(s1, length1);
        const std::u16string wide2 = Widen(s2, length2);
        result = ucol_strcoll(collator, wide1.data(), static_cast<int32_t>(wide1.size()), wide2.data(),
                              static_cast<int32_t>(wide2.size()));
    }
    return static_cast<int>(result);
}
