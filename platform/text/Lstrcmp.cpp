#include "platform/text/Lstrcmp.h"

// A sort calls lstrcmp hundreds of thousands of times, so what decides most pairs is inline in
// the header: where the first differing characters' primary weights decide, the comparison ends
// there (TPrimaryShortcut.h); texts in ASCII (which is UTF-8 as well, as ICU takes it) then go to
// the collation as they are, and only texts beyond ASCII are converted to UTF-8, on the stack for
// texts of item length.

#include "platform/text/CodePage.h"
#include "platform/text/CollationLocale.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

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
    return collator;
}

// Item texts, the texts compared nearly always, are at most this long.
constexpr std::size_t ItemTextLength = 255;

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

// A text in ASCII is UTF-8 already and stays where it is.
int lstrcmpConverting(std::string_view s1, std::string_view s2)
{
    constexpr std::size_t OnStack = Utf8Room(2 * ItemTextLength);
    std::array<char, OnStack> stackBuffer;
    std::string heapBuffer;
    char* buffer = stackBuffer.data();
    if (Utf8Room(s1.size() + s2.size()) > OnStack) {
        heapBuffer.resize(Utf8Room(s1.size() + s2.size()));
        buffer = heapBuffer.data();
    }
    const auto inUtf8 = [&buffer](std::string_view text) {
        if (IsAscii(text))
            return text;
        char* const start = buffer;
        buffer = AnsiToUtf8(text, start);
        return std::string_view(start, static_cast<std::size_t>(buffer - start));
    };
    const std::string_view utf8First = inUtf8(s1);
    const std::string_view utf8Second = inUtf8(s2);
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(SystemCollator(), utf8First.data(), static_cast<int32_t>(utf8First.size()),
                            utf8Second.data(), static_cast<int32_t>(utf8Second.size()), &status);
}

// ICU finds the terminators faster than it walks given lengths.
int CollateUtf8(const char* s1, const char* s2)
{
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(SystemCollator(), s1, -1, s2, -1, &status);
}

} // namespace detail
