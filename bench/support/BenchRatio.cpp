#include "bench/support/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

// glibc moves its malloc thresholds as a program frees large blocks, so the same code runs with
// memory from the heap or fresh from the system depending on what ran before it in the process.
// Pinned, every benchmark and its reference see the same: blocks up to 32 MiB come from the heap,
// and freed memory stays with the process. Set in the environment (a mallopt in main would not
// reach the programs that the startup benchmark starts) before the program starts, so the
// program starts itself again with it when it was not set.
constexpr char MallocPins[] = "glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=1073741824";

void PinMallocThresholds(char** argv)
{
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::string_view(tunables).find(MallocPins) != std::string_view::npos)
        return;
    const std::string pinned = tunables && *tunables ? std::string(tunables) + ":" + MallocPins : MallocPins;
    setenv("GLIBC_TUNABLES", pinned.c_str(), 1);
    execv("/proc/self/exe", argv);
    std::perror("cannot start again with glibc's malloc thresholds pinned");
    std::exit(1);
}

struct Measured {
    std::vector<double> CpuTimes;
    std::vector<double> RealTimes;
    std::map<std::string, double> Counters;
};

std::map<std::string, Measured>& AllMeasured()
{
    static std::map<std::string, Measured> measured;
    return measured;
}

std::vector<std::function<bool(const BenchResults&)>>& Reports()
{
    static std::vector<std::function<bool(const BenchResults&)>> reports;
    return reports;
}

const Measured& Find(const std::string& benchmark)
{
    const auto found = AllMeasured().find(benchmark);
    if (found == AllMeasured().end())
        throw std::runtime_error("no result for benchmark " + benchmark);
    return found->second;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        throw std::runtime_error("no repetition ran");
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

// Keeps every repetition of each benchmark, and shows the usual console table of the medians and
// the spread (the coefficient of variation) of the repetitions. The table goes without colour
// codes: they would run into the first RATIO line and hide it from a search for "^RATIO".
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median" || run.aggregate_name == "cv")
                    shown.push_back(run);
                continue;
            }
            if (run.error_occurred) {
                shown.push_back(run);
                continue;
            }
            // In the benchmark's own time unit: made nanoseconds.
            const double toNanoseconds = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            Measured& measured = AllMeasured()[run.benchmark_name()];
            measured.CpuTimes.push_back(run.GetAdjustedCPUTime() * toNanoseconds);
            measured.RealTimes.push_back(run.GetAdjustedRealTime() * toNanoseconds);
            for (const auto& [name, counter] : run.counters)
                measured.Counters[name] = counter.value;
            if (run.repetitions <= 1)
                shown.push_back(run);
        }
        ConsoleReporter::ReportRuns(shown);
    }
};

} // namespace

double BenchResults::CpuTime(const std::string& benchmark) const
{
    return Median(Find(benchmark).CpuTimes);
}

double BenchResults::RealTime(const std::string& benchmark) const
{
    return Median(Find(benchmark).RealTimes);
}

double BenchResults::Counter(const std::string& benchmark, const std::string& counter) const
{
    const Measured& measured = Find(benchmark);
    const auto found = measured.Counters.find(counter);
    if (found == measured.Counters.end())
        throw std::runtime_error("no counter " + counter + " for benchmark " + benchmark);
    return found->second;
}

void AddRatioGoal(std::string name, std::function<double(const BenchResults&)> measure, double limit)
{
    AddReport([name = std::move(name), measure = std::move(measure), limit](const BenchResults& results) {
        try {
            const double value = measure(results);
            std::printf("RATIO %s %.3f %.3f\n", name.c_str(), value, limit);
            return value <= limit;
        } catch (const std::exception& error) {
            std::printf("RATIO %s not measured (%s) %.3f\n", name.c_str(), error.what(), limit);
            return false;
        }
    });
}

void AddTimeRatioGoal(std::string name, std::string measured, std::string reference, double limit)
{
    AddRatioGoal(
        std::move(name),
        [measured, reference](const BenchResults& results) {
            return results.CpuTime(measured) / results.CpuTime(reference);
        },
        limit);
}

std::function<double(const BenchResults&)> RealTimeRatio(std::string measured, std::string reference)
{
    return [measured = std::move(measured), reference = std::move(reference)](const BenchResults& results) {
        return results.RealTime(measured) / results.RealTime(reference);
    };
}

void AddInfo(std::string name, std::function<double(const BenchResults&)> measure)
{
    AddReport([name = std::move(name), measure = std::move(measure)](const BenchResults& results) {
        try {
            std::printf("INFO %s %.3f\n", name.c_str(), measure(results));
            return true;
        } catch (const std::exception& error) {
            std::printf("INFO %s not measured (%s)\n", name.c_str(), error.what());
            return false;
        }
    });
}

void AddReport(std::function<bool(const BenchResults&)> report)
{
    Reports().push_back(std::move(report));
}

// Many short repetitions, interleaved, so that a slow spell of a few seconds falls on a
// benchmark and its reference alike; flags given on the command line come later and win.
int main(int argc, char** argv)
{
    PinMallocThresholds(argv);
    QApplication application(argc, argv);
    // Qt takes the whole locale from the environment; numbers, the options' and the RATIO lines',
    // are read and written with a point in every locale a program runs in.
    std::setlocale(LC_NUMERIC, "C");

    static char repetitions[] = "--benchmark_repetitions=41";
    static char minTime[] = "--benchmark_min_time=0.05";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + 1, {repetitions, minTime, interleave});
    int argumentCount = static_cast<int>(arguments.size());
    benchmark::Initialize(&argumentCount, arguments.data());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int status = 0;
    const BenchResults results;
    for (const auto& report : Reports())
        if (!report(results))
            status = 1;
    return status;
}
