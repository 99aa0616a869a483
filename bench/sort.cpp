// The sorting list box's whole sort (assigning the empty event: every binary search, every
// insertion into the temporary list, the replacement of the items) against std::stable_sort of
// the same texts with the same locale comparison. The list box has no window here: showing the
// items is the repaint benchmark's part.

#include "bench/support/BenchRatio.h"
#include "bench/support/TextSets.h"

#include "component/TQuorvel.h"
#include "platform/lists/TStringList.h"
#include "platform/text/Lstrcmp.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void QuorvelSort(benchmark::State& state, const std::vector<std::string>& texts)
{
    TStringList unsorted;
    for (const std::string& text : texts)
        unsorted.Add(text);
    TQuorvel quorvel(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        quorvel.Items().Assign(unsorted);
        state.ResumeTiming();
        quorvel.SetOnCompare({});
    }
}

void StableSort(benchmark::State& state, const std::vector<std::string>& texts)
{
    std::vector<std::string> sorted;
    for (auto _ : state) {
        state.PauseTiming();
        sorted = texts;
        state.ResumeTiming();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const std::string& a, const std::string& b) { return lstrcmp(a, b) < 0; });
        benchmark::DoNotOptimize(sorted.data());
    }
}

const bool Registered = [] {
    InterleaveRepetitions();
    AddTimeRatioGoalOnTextSets("sort", "QuorvelSort", QuorvelSort, "StableSort", StableSort, 1.3);
    return true;
}();

} // namespace
