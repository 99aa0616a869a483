#pragma once
// A benchmark program's goals: ratios between what its benchmarks measured in the same run.
// After the benchmarks have run, each goal prints "RATIO <name> <measured> <limit>", and the
// program exits non-zero when any ratio is over its limit.

#include <functional>
#include <string>

class BenchResults {
public:
    // The lowest time of one iteration over all repetitions, in nanoseconds.
    double CpuTime(const std::string& benchmark) const;
    double RealTime(const std::string& benchmark) const;
    // A user counter of the benchmark's last run.
    double Counter(const std::string& benchmark, const std::string& counter) const;
};

// Registers a goal; call it before main runs (from a static initialiser, as benchmarks are).
void AddRatioGoal(std::string name, std::function<double(const BenchResults&)> measure, double limit);

// Asks for the repetitions of the program's benchmarks to run interleaved in random order, so
// that a slow spell of a shared machine falls on a measured benchmark and its reference alike.
// Call it before main runs; a flag given on the command line still wins.
void InterleaveRepetitions();

// Registers a goal whose value is one benchmark's time over another's (CPU time).
void AddTimeRatioGoal(std::string name, std::string measured, std::string reference, double limit);
