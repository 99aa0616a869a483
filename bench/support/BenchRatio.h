#pragma once
// A benchmark program's goals: ratios between what its benchmarks measured in the same run.
// After the benchmarks have run, each goal prints "RATIO <name> <measured> <limit>", and the
// program exits non-zero when any ratio is over its limit.
//
// The main that does so also makes the measurements comparable (see BenchRatio.cpp): every
// program runs its benchmarks' repetitions interleaved in random order, so that a slow spell of a
// shared machine falls on a measured benchmark and its reference alike, and each figure is the
// median of the repetitions; glibc's malloc thresholds are pinned for the program and every
// program it starts.

#include <functional>
#include <string>

class BenchResults {
public:
    // The median time of one iteration over the repetitions, in nanoseconds.
    double CpuTime(const std::string& benchmark) const;
    double RealTime(const std::string& benchmark) const;
    // A user counter of the benchmark's last run.
    double Counter(const std::string& benchmark, const std::string& counter) const;
};

// Registers a goal; call it before main runs (from a static initialiser, as benchmarks are).
void AddRatioGoal(std::string name, std::function<double(const BenchResults&)> measure, double limit);

// Registers a goal whose value is one benchmark's time over another's (CPU time).
void AddTimeRatioGoal(std::string name, std::string measured, std::string reference, double limit);

// One benchmark's real time over another's, for a goal or a figure: for work timed by the wall
// clock or by hand (the names as the results give them, ".../real_time", ".../manual_time").
std::function<double(const BenchResults&)> RealTimeRatio(std::string measured, std::string reference);

// Registers a figure that is shown, as "INFO <name> <value>", but is no goal.
void AddInfo(std::string name, std::function<double(const BenchResults&)> measure);

// Registers what else a program reports once its benchmarks have run (a table, say); it returns
// whether all went well.
void AddReport(std::function<bool(const BenchResults&)> report);
