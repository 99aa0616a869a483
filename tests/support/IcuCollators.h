#pragma once
// ICU collators as lstrcmp opens its own, and the code page's texts in UTF-16 for them: what the
// tests of the collation's fast paths compare those paths with.

#include <unicode/ucol.h>

#include <memory>
#include <string>
#include <string_view>

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using TCollator = std::unique_ptr<UCollator, CollatorCloser>;

// A collator for an ICU locale ("" is the root collation) at the identical level, as lstrcmp
// collates. Throws std::runtime_error when ICU cannot open one.
TCollator OpenIdenticalCollator(const char* locale);

// The text in the code page, character by character in UTF-16.
std::u16string AnsiToUtf16(std::string_view ansi);

// The collator's order of two texts in UTF-16: -1, 0 or 1.
int CollatedSign(const UCollator* collator, std::u16string_view s1, std::u16string_view s2);
