#pragma once
// The UTF-8 reference of the sort benchmarks: the texts copied into one block, each
// zero-terminated, and a pointer to each sorted by std::stable_sort, each comparison one call of
// ICU's UTF-8 collation. The buffers are kept from one sort to the next,
// so that a repetition allocates nothing of its own.

#include <unicode/ucol.h>

#include <cstddef>
#include <string>
#include <vector>

class TUtf8Sort {
public:
    // The texts in the collator's order; valid until the next Sort.
    const std::vector<const char*>& Sort(const UCollator* collator, const std::vector<std::string>& texts);

private:
    std::vector<char> FBlock;
    std::vector<std::size_t> FStarts;
    std::vector<const char*> FSorted;
};
