#pragma once
// ICU collators as lstrcmp opens its own, and UTF-8 texts in UTF-16 for them: what the tests of
// the collation's fast paths compare those paths with.

#include <unicode/ucol.h>

#include <memory>
#include <string>
#include <string_view>

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using TCollator = std::unique_ptr<UCollator, CollatorCloser>;

// A collator for an ICU locale ("" is the root collation) at the identical level, normalising
// where a text needs it, as lstrcmp collates. Throws std::runtime_error when ICU cannot open one.
TCollator OpenIdenticalCollator(const char* locale);

// The UTF-8 text in UTF-16. Throws std::invalid_argument for one that is not well-formed.
std::u16string Utf8ToUtf16(std::string_view utf8);

// The collator's order of two texts in UTF-16: -1, 0 or 1.
int CollatedSign(const UCollator* collator, std::u16string_view s1, std::u16string_view s2);
