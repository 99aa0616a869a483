// The sorting list box's whole sort, as "Sort Ascending" and "Sort Descending" run it (every
// binary search, the temporary list, the one reorder of the items), against the strongest plain
// sorts of the same texts by the same comparison:
// - std::stable_sort of the texts with lstrcmp, as the empty event compares;
// - std::stable_sort of the texts converted once to UTF-8, each comparison one call of ICU's
//   UTF-8 collation with the same collator: the floor of any sort by that collation. The
//   conversion is timed with the sort, as the texts come in the code page;
// - std::stable_sort with the program's descending handler, as "Sort Descending" compares.
// The list box has no window here: showing the items is the repaint benchmark's part.

#include "bench/support/BenchRatio.h"
#include "bench/support/ProgramWork.h"
#include "bench/support/TextSets.h"

#include "platform/text/CodePage.h"
#include "platform/text/Lstrcmp.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

template <class Less>
void StableSortCopies(benchmark::State& state, const std::vector<std::string>& texts, Less less)
{
    std::vector<std::string> sorted;
    for (auto _ : state) {
        state.PauseTiming();
        sorted = texts;
        state.ResumeTiming();
        std::stable_sort(sorted.begin(), sorted.end(), less);
        benchmark::DoNotOptimize(sorted.data());
    }
}

void StableSort(benchmark::State& state, const std::vector<std::string>& texts)
{
    StableSortCopies(state, texts, [](const std::string& a, const std::string& b) { return lstrcmp(a, b) < 0; });
}

void StableSortDescending(benchmark::State& state, const std::vector<std::string>& texts)
{
    const std::unique_ptr<TForm1> form = MakeProgramForm();
    TForm1* handler = form.get();
    StableSortCopies(state, texts, [handler](const std::string& a, const std::string& b) {
        int leg = 0;
        handler->CompareDescending(handler->quorvel1, a, b, leg);
        return leg < 0;
    });
}

// The texts in one block, each zero-terminated, and a pointer to each, which is what is sorted.
void StableSortUtf8(benchmark::State& state, const std::vector<std::string>& texts)
{
    const UCollator* collator = SystemCollator();
    std::vector<char> block;
    std::vector<std::size_t> starts;
    std::vector<const char*> sorted;
    for (auto _ : state) {
        block.resize(0);
        starts.clear();
        for (const std::string& text : texts) {
            const std::size_t start = block.size();
            block.resize(start + Utf8Room(text.size()));
            char* const end = AnsiToUtf8(text, block.data() + start);
            *end = '\0';
            block.resize(static_cast<std::size_t>(end + 1 - block.data()));
            starts.push_back(start);
        }
        sorted.clear();
        for (const std::size_t start : starts)
            sorted.push_back(block.data() + start);
        std::stable_sort(sorted.begin(), sorted.end(), [collator](const char* a, const char* b) {
            UErrorCode status = U_ZERO_ERROR;
            return ucol_strcollUTF8(collator, a, -1, b, -1, &status) < 0;
        });
        benchmark::DoNotOptimize(sorted.data());
    }
}

const bool Registered = [] {
    AddTimeRatioGoalOnTextSets("sort", "SortAscending", SortAscending, "StableSort", StableSort, 1.15);
    AddTimeRatioGoalOnTextSets("sort_utf8", "SortAscending", SortAscending, "StableSortUtf8", StableSortUtf8, 1.35);
    AddTimeRatioGoalOnTextSet(PhoneTextSet(), "sort_descending", "SortDescending", SortDescending,
                              "StableSortDescending", StableSortDescending, 1.3);
    return true;
}();

} // namespace
