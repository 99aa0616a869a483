#include "platform/text/Lstrcmp.h"

#include "platform/text/CodePage.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

std::string CollationLocale()
{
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
    ucol_setStrength(collator.get(), UCOL_IDENTICAL);
    return collator;
}

// The bits of the text's bytes ORed together, eight bytes at a time (the check for bytes beyond
// ASCII runs on every comparison, so it must cost little next to the collation itself).
std::uint64_t OrOfBytes(const char* text, std::size_t length)
{
    constexpr std::size_t Word = sizeof(std::uint64_t);
    std::uint64_t bits = 0;
    std::uint64_t word;
    if (length < Word) {
        for (std::size_t at = 0; at < length; ++at)
            bits |= static_cast<unsigned char>(text[at]);
        return bits;
    }
    for (std::size_t at = 0; at + Word <= length; at += Word) {
        std::memcpy(&word, text + at, Word);
        bits |= word;
    }
    std::memcpy(&word, text + length - Word, Word);
    return bits | word;
}

// Texts with bytes beyond ASCII are widened from the code page to UTF-16, on the stack for
// texts of item length.
UCollationResult CompareWidened(const UCollator* collator, std::string_view s1, std::string_view s2)
{
    constexpr std::size_t OnStack = 2 * 256;
    std::array<char16_t, OnStack> stackBuffer;
    std::u16string heapBuffer;
    char16_t* wide = stackBuffer.data();
    if (s1.size() + s2.size() > OnStack) {
        heapBuffer.resize(s1.size() + s2.size());
        wide = heapBuffer.data();
    }
    char16_t* out = wide;
    for (const std::string_view text : {s1, s2})
        for (const char byte : text)
            *out++ = AnsiCharToUnicode(static_cast<unsigned char>(byte));
    return ucol_strcoll(collator, wide, static_cast<int32_t>(s1.size()), wide + s1.size(),
                        static_cast<int32_t>(s2.size()));
}

// Both texts are zero-terminated at their length. Inlined into both entry points: a call less
// on every comparison.
[[gnu::always_inline]] inline int Compare(const char* s1, std::size_t length1, const char* s2, std::size_t length2)
{
    const UCollator* collator = SystemCollator();
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    if (((OrOfBytes(s1, length1) | OrOfBytes(s2, length2)) & HighBits) != 0)
        return CompareWidened(collator, {s1, length1}, {s2, length2});
    // ASCII is UTF-8 as well. ICU finds the terminators faster than it walks given lengths.
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(collator, s1, -1, s2, -1, &status);
}

} // namespace

const UCollator* SystemCollator()
{
    static const auto collator = OpenCollator();
    return collator.get();
}

int lstrcmp(const char* s1, const char* s2)
{
    return Compare(s1, std::strlen(s1), s2, std::strlen(s2));
}

int lstrcmp(const std::string& s1, const std::string& s2)
{
    return Compare(s1.c_str(), s1.size(), s2.c_str(), s2.size());
}
