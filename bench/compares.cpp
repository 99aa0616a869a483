// How many comparisons the sorting list box's binary insertion sort makes, over the fewest any
// comparison sort needs on average (log2 n!), and over the bound the binary search promises:
// at most floor(log2 k) + 1 comparisons to place an item among k placed ones.

#include "bench/support/BenchRatio.h"
#include "bench/support/TextSets.h"

#include "component/TQuorvel.h"
#include "platform/text/Lstrcmp.h"
#include "tests/support/SortBounds.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

// The empty event's order (lstrcmp), counting every call.
class CountingComparison {
public:
    void Compare(TWinControl*, const std::string& S1, const std::string& S2, int& leg)
    {
        ++FCount;
        leg = lstrcmp(S1, S2);
    }
    long Count() const { return FCount; }

private:
    long FCount = 0;
};

void Compares(benchmark::State& state, const std::vector<std::string>& texts)
{
    TQuorvel quorvel(nullptr);
    for (const std::string& text : texts)
        quorvel.Items().Add(text);
    CountingComparison counting;
    for (auto _ : state)
        quorvel.SetOnCompare(TCompareItemsEvent::Bind<&CountingComparison::Compare>(&counting));
    state.counters["comparisons"] = static_cast<double>(counting.Count());
    state.counters["log2_n_factorial"] = Log2Factorial(texts.size());
    state.counters["bound"] = static_cast<double>(BinarySearchBound(texts.size()));
}

// The goal "<goal><suffix>": the comparisons made over the counter named by, at most limit.
void AddComparesGoal(const std::string& goal, const TextSet& set, const std::string& by, double limit)
{
    const std::string benchmark = "Compares/" + set.Name + "/iterations:1/repeats:1";
    AddRatioGoal(
        goal + set.GoalSuffix,
        [benchmark, by](const BenchResults& results) {
            return results.Counter(benchmark, "comparisons") / results.Counter(benchmark, by);
        },
        limit);
}

const bool Registered = [] {
    for (const TextSet& set : TextSets()) {
        // The count is the same every time: one sort tells it.
        benchmark::RegisterBenchmark(("Compares/" + set.Name).c_str(), Compares, std::cref(set.Texts))
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
        AddComparesGoal("compares", set, "log2_n_factorial", 1.01);
        AddComparesGoal("compares_bound", set, "bound", 1.0);
    }
    return true;
}();

} // namespace
