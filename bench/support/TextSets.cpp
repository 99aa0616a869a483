#include "bench/support/TextSets.h"

#include "bench/support/BenchRatio.h"
#include "bench/support/PhoneTexts.h"

const std::vector<TextSet>& TextSets()
{
    static const std::vector<TextSet> sets = {
        {"phone", "", PhoneListTexts()},
        {"prefix200", "_prefix200", SharedPrefixTexts()},
    };
    return sets;
}

void AddTimeRatioGoalOnTextSets(const std::string& goal, const std::string& measuredName, TextBenchmark measured,
                                const std::string& referenceName, TextBenchmark reference, double limit)
{
    for (const TextSet& set : TextSets()) {
        const std::vector<std::string>& texts = set.Texts;
        for (const auto& [name, run] : {std::pair{measuredName, measured}, std::pair{referenceName, reference}})
            benchmark::RegisterBenchmark((name + "/" + set.Name).c_str(), [run = run, &texts](benchmark::State& state) {
                run(state, texts);
            })->Unit(benchmark::kMillisecond);
        AddTimeRatioGoal(goal + set.GoalSuffix, measuredName + "/" + set.Name, referenceName + "/" + set.Name, limit);
    }
}
