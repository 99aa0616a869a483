// One call of the platform's locale comparison against ICU's own UTF-8 collation with the same
// collator of copies of the same texts, zero-terminated and told to find the terminators itself
// (its faster way with such texts): what lstrcmp adds on top of ICU.

#include "bench/support/BenchRatio.h"
#include "bench/support/TextSets.h"

#include "platform/text/Lstrcmp.h"

#include <benchmark/benchmark.h>

namespace {

// Each iteration compares every text with the next one, so that every call sees other texts.
template <class Compare>
void CompareNeighbours(benchmark::State& state, const std::vector<std::string>& texts, Compare compare)
{
    for (auto _ : state) {
        int sum = 0;
        for (std::size_t i = 1; i < texts.size(); ++i)
            sum += compare(texts[i - 1], texts[i]) < 0;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size() - 1));
}

// The form the list box calls, with the texts as it keeps them.
void Lstrcmp(benchmark::State& state, const std::vector<std::string>& texts)
{
    CompareNeighbours(state, texts, [](const std::string& s1, const std::string& s2) { return lstrcmp(s1, s2); });
}

void IcuStrcollUtf8(benchmark::State& state, const std::vector<std::string>& texts)
{
    const std::vector<std::string> copies = texts;
    const UCollator* collator = SystemCollator();
    CompareNeighbours(state, copies, [collator](const std::string& s1, const std::string& s2) {
        UErrorCode status = U_ZERO_ERROR;
        return static_cast<int>(ucol_strcollUTF8(collator, s1.c_str(), -1, s2.c_str(), -1, &status));
    });
}

const bool Registered = [] {
    AddTimeRatioGoalOnTextSets("lstrcmp", "Lstrcmp", Lstrcmp, "IcuStrcollUtf8", IcuStrcollUtf8, 1.3);
    return true;
}();

} // namespace
