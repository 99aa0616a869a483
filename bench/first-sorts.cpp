// The first sort after start-up, each side in a new process of the first-sort program
// (first-sort.cpp): "Sort Ascending" on the program's window against the UTF-8 reference, each
// with its collator opened and (the list box's) tables made in the time. bench/run runs this in
// the root collation and again in the locales below, each goal's name ending in "@" and the
// locale there.
// - first_sort@100: the phone set's first 100 texts, a short list, which should pay for no
//   tables; in the root collation and in da_DK, hu_HU and ja_JP, whose tables cost more to make.
// - first_sort: the whole phone set, in the root collation, hu_HU and ja_JP.

#include "bench/support/BenchRatio.h"
#include "bench/support/ChildProgram.h"

#include "platform/text/CollationLocale.h"

#include <benchmark/benchmark.h>

#include <exception>
#include <string>
#include <vector>

namespace {

// One run of the first-sort program a repetition, timed as it reports.
void FirstSort(benchmark::State& state, const std::vector<std::string>& arguments)
{
    for (auto _ : state) {
        double nanoseconds = -1;
        try {
            RunChildProgram({FIRST_SORT_PROGRAM, arguments, {}, {}}, [&](const std::string& line) {
                if (line.rfind("sorted ", 0) == 0)
                    nanoseconds = std::stod(line.substr(7));
            });
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
        if (nanoseconds < 0) {
            state.SkipWithError("the first-sort program reported no time");
            break;
        }
        state.SetIterationTime(nanoseconds / 1e9);
    }
}

// The goal of the first sort of the phone set's first count texts (0 for all of them).
void AddFirstSortGoal(const std::string& name, std::size_t count, double limit)
{
    std::string suffix;
    if (count != 0)
        suffix.append("/").append(std::to_string(count));
    const auto result = [&suffix](std::string benchmarkName) {
        return benchmarkName.append(suffix).append("/iterations:1/manual_time");
    };
    const struct {
        const char* Name;
        const char* Side;
    } sides[] = {{"BM_FirstSortProgram", "program"}, {"BM_FirstSortReference", "reference"}};
    for (const auto& [benchmarkName, side] : sides) {
        std::vector<std::string> arguments{side};
        if (count != 0)
            arguments.push_back(std::to_string(count));
        benchmark::RegisterBenchmark(std::string(benchmarkName).append(suffix).c_str(),
                                     [arguments](benchmark::State& state) { FirstSort(state, arguments); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    AddRatioGoal(name, RealTimeRatio(result("BM_FirstSortProgram"), result("BM_FirstSortReference")), limit);
}

const bool Registered = [] {
    const std::string locale = UserCollationLocale();
    const std::string after = locale.empty() ? std::string() : "@" + locale;
    if (locale.empty() || locale == "da_DK" || locale == "hu_HU" || locale == "ja_JP")
        AddFirstSortGoal("first_sort@100" + after, 100, 1.0);
    if (locale.empty() || locale == "hu_HU" || locale == "ja_JP")
        AddFirstSortGoal("first_sort" + after, 0, 0.6);
    return true;
}();

} // namespace
