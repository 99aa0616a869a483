#include "bench/support/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

struct Measured {
    double CpuTime = std::numeric_limits<double>::infinity();
    double RealTime = std::numeric_limits<double>::infinity();
    std::map<std::string, double> Counters;
};

std::map<std::string, Measured>& AllMeasured()
{
    static std::map<std::string, Measured> measured;
    return measured;
}

struct Goal {
    std::string Name;
    std::function<double(const BenchResults&)> Measure;
    double Limit;
};

std::vector<Goal>& Goals()
{
    static std::vector<Goal> goals;
    return goals;
}

bool& InterleavingAsked()
{
    static bool asked = false;
    return asked;
}

const Measured& Find(const std::string& benchmark)
{
    const auto found = AllMeasured().find(benchmark);
    if (found == AllMeasured().end())
        throw std::runtime_error("no result for benchmark " + benchmark);
    return found->second;
}

// Shows the usual console table and keeps the best run of each benchmark. The table goes without
// colour codes: they would run into the first RATIO line and hide it from a search for "^RATIO".
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    RecordingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            Measured& measured = AllMeasured()[run.benchmark_name()];
            measured.CpuTime = std::min(measured.CpuTime, run.GetAdjustedCPUTime());
            measured.RealTime = std::min(measured.RealTime, run.GetAdjustedRealTime());
            for (const auto& [name, counter] : run.counters)
                measured.Counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

double BenchResults::CpuTime(const std::string& benchmark) const
{
    return Find(benchmark).CpuTime;
}

double BenchResults::RealTime(const std::string& benchmark) const
{
    return Find(benchmark).RealTime;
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
    Goals().push_back({std::move(name), std::move(measure), limit});
}

void InterleaveRepetitions()
{
    InterleavingAsked() = true;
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

int main(int argc, char** argv)
{
    QApplication application(argc, argv);

    // A flag given on the command line comes later and wins.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    if (InterleavingAsked())
        arguments.insert(arguments.begin() + 1, interleave);
    int argumentCount = static_cast<int>(arguments.size());
    benchmark::Initialize(&argumentCount, arguments.data());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int status = 0;
    const BenchResults results;
    for (const Goal& goal : Goals()) {
        try {
            const double value = goal.Measure(results);
            std::printf("RATIO %s %.3f %.3f\n", goal.Name.c_str(), value, goal.Limit);
            if (!(value <= goal.Limit))
                status = 1;
        } catch (const std::exception& error) {
            std::printf("RATIO %s not measured (%s) %.3f\n", goal.Name.c_str(), error.what(), goal.Limit);
            status = 1;
        }
    }
    return status;
}
