#pragma once
// The two text sets that every goal of the list box is measured on, and the registration of a
// benchmark and its reference on both.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

struct TextSet {
    std::string Name;       // ends the benchmarks' names: "Sort/phone"
    std::string GoalSuffix; // ends the goals' names: "sort", "sort_prefix200"
    std::vector<std::string> Texts;
};

// The phone-list-like texts and the texts that share a 200-character prefix, made once.
const std::vector<TextSet>& TextSets();

using TextBenchmark = void (*)(benchmark::State&, const std::vector<std::string>&);

// Registers measured and reference on every text set, as "<name>/<set>", and for each set the
// goal "<goal><suffix>": measured's CPU time over reference's, at most limit.
void AddTimeRatioGoalOnTextSets(const std::string& goal, const std::string& measuredName, TextBenchmark measured,
                                const std::string& referenceName, TextBenchmark reference, double limit);
