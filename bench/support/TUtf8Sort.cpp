/*
 * Sorts pointers into one block of zero-terminated copies, so the sort moves pointers and not
 * texts; the result points into FBlock and the next call overwrites it.
 */
#include "bench/support/TUtf8Sort.h"

#include <algorithm>
#include <cstring>

const std::vector<const char*>& TUtf8Sort::Sort(const UCollator* collator, const std::vector<std::string>& texts)
{
    // Shrinking to zero keeps the capacity for the next call.
    FBlock.resize(0);
    FStarts.clear();
    for (const std::string& text : texts) {
        const std::size_t start = FBlock.size();
        FBlock.resize(start + text.size() + 1);
        std::memcpy(FBlock.data() + start, text.data(), text.size());
        FBlock.back() = '\0';
        FStarts.push_back(start);
    }
    // The pointers only once the block has stopped growing.
    FSorted.clear();
    for (const std::size_t start : FStarts)
        FSorted.push_back(FBlock.data() + start);
    std::stable_sort(FSorted.begin(), FSorted.end(), [collator](const char* a, const char* b) {
        // ICU calls do nothing when handed a failed status, so each comparison starts with a fresh
        // one.
        UErrorCode status = U_ZERO_ERROR;
        return ucol_strcollUTF8(collator, a, -1, b, -1, &status) < 0;
    });
    return FSorted;
}
