// One call of the platform's locale comparison against ICU's own UTF-8 collation of the same
// zero-terminated ASCII texts with the same collator: what lstrcmp adds on top of ICU.

#include "BenchRatio.h"
#include "PhoneTexts.h"

#include "Lstrcmp.h"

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

// The form given bare zero-terminated texts, which it measures first.
void LstrcmpZeroTerminated(benchmark::State& state, const std::vector<std::string>& texts)
{
    CompareNeighbours(state, texts,
                      [](const std::string& s1, const std::string& s2) { return lstrcmp(s1.c_str(), s2.c_str()); });
}

void IcuStrcollUtf8(benchmark::State& state, const std::vector<std::string>& texts)
{
    const UCollator* collator = SystemCollator();
    CompareNeighbours(state, texts, [collator](const std::string& s1, const std::string& s2) {
        UErrorCode status = U_ZERO_ERROR;
        return static_cast<int>(ucol_strcollUTF8(collator, s1.c_str(), -1, s2.c_str(), -1, &status));
    });
}

const std::vector<std::string> Phone = PhoneListTexts();
const std::vector<std::string> Prefix = SharedPrefixTexts();

BENCHMARK_CAPTURE(Lstrcmp, phone, Phone)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LstrcmpZeroTerminated, phone, Phone)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(IcuStrcollUtf8, phone, Phone)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Lstrcmp, prefix200, Prefix)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LstrcmpZeroTerminated, prefix200, Prefix)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(IcuStrcollUtf8, prefix200, Prefix)->Unit(benchmark::kMicrosecond);

const bool Goals = [] {
    AddTimeRatioGoal("lstrcmp", "Lstrcmp/phone", "IcuStrcollUtf8/phone", 1.3);
    AddTimeRatioGoal("lstrcmp_prefix200", "Lstrcmp/prefix200", "IcuStrcollUtf8/prefix200", 1.3);
    return true;
}();

} // namespace
