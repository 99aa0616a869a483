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

template <class Word>
Word Load(const char* at)
{
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether every byte of the text is ASCII, eight bytes at a time (this runs on every comparison,
// so it must cost little next to the collation itself); the last load may overlap the one before.
bool IsAscii(const char* text, std::size_t length)
{
    if (length >= sizeof(std::uint64_t)) {
        std::uint64_t bits = Load<std::uint64_t>(text + length - sizeof bits);
        for (std::size_t at = 0; at + sizeof bits < length; at += sizeof bits)
            bits |= Load<std::uint64_t>(text + at);
        return (bits & 0x8080808080808080u) == 0;
    }
    if (length >= sizeof(std::uint32_t)) {
        const std::uint32_t bits =
            Load<std::uint32_t>(text) | Load<std::uint32_t>(text + length - sizeof(std::uint32_t));
        return (bits & 0x80808080u) == 0;
    }
    unsigned bits = 0;
    for (std::size_t at = 0; at < length; ++at)
        bits |= static_cast<unsigned char>(text[at]);
    return (bits & 0x80u) == 0;
}

// Texts not all ASCII are compared in UTF-8, converted on the stack when they are of item length.
[[gnu::noinline]] int CompareInUtf8(const UCollator* collator, std::string_view s1, std::string_view s2)
{
    constexpr std::size_t OnStack = 2 * 255 * MaxUtf8BytesPerAnsiByte;
    std::array<char, OnStack> stackBuffer;
    std::string heapBuffer;
    char* buffer = stackBuffer.data();
    if ((s1.size() + s2.size()) * MaxUtf8BytesPerAnsiByte > OnStack) {
        heapBuffer.resize((s1.size() + s2.size()) * MaxUtf8BytesPerAnsiByte);
        buffer = heapBuffer.data();
    }
    char* const second = AnsiToUtf8(s1, buffer);
    char* const end = AnsiToUtf8(s2, second);
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(collator, buffer, static_cast<int32_t>(second - buffer), second,
                            static_cast<int32_t>(end - second), &status);
}

// Both texts are zero-terminated at their length. Inlined into both entry points: a call less
// on every comparison.
[[gnu::always_inline]] inline int Compare(const char* s1, std::size_t length1, const char* s2, std::size_t length2)
{
    const UCollator* collator = SystemCollator();
    if (!IsAscii(s1, length1) || !IsAscii(s2, length2))
        return CompareInUtf8(collator, {s1, length1}, {s2, length2});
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

int lstrcmpUtf8(const char* s1, const char* s2)
{
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(SystemCollator(), s1, -1, s2, -1, &status);
}
