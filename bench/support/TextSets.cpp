#include "bench/support/TextSets.h"

#include "bench/support/BenchRatio.h"
#include "bench/support/PhoneTexts.h"

#include <set>

const std::vector<TextSet>& TextSets()
{
    static const std::vector<TextSet> sets = {
        {"phone", "", PhoneListTexts()},
        {"prefix200", "_prefix200", SharedPrefixTexts()},
        {"accented", "_accented", AccentedTexts()},
    };
    return sets;
}

const TextSet& PhoneTextSet()
{
    return TextSets().front();
}

const std::vector<TextSet>& SortTextSets()
{
    static const std::vector<TextSet> sets = [] {
        std::vector<TextSet> all = TextSets();
        all.push_back({"prefix200mix", "_prefix200mix", MixedPrefixTexts()});
        return all;
    }();
    return sets;
}

const std::vector<TextSet>& SmallPhoneTextSets()
{
    static const std::vector<TextSet> sets = {
        {"phone1000", "@1000", PhoneListTexts(1000)},
        {"phone4000", "@4000", PhoneListTexts(4000)},
    };
    return sets;
}

void AddTimeRatioGoalOnTextSet(const TextSet& set, const std::string& goal, const std::string& measuredName,
                               TextBenchmark measured, const std::string& referenceName, TextBenchmark reference,
                               double limit, const std::string& after)
{
    // A reference that serves more than one goal is registered once.
    static std::set<std::string> registered;
    const std::vector<std::string>& texts = set.Texts;
    for (const auto& [name, run] : {std::pair{measuredName, measured}, std::pair{referenceName, reference}}) {
        const std::string benchmarkName = name + "/" + set.Name;
        if (!registered.insert(benchmarkName).second)
            continue;
        benchmark::RegisterBenchmark(benchmarkName.c_str(), [run = run, &texts](benchmark::State& state) {
            run(state, texts);
        })->Unit(benchmark::kMillisecond);
    }
    AddTimeRatioGoal(goal + set.GoalSuffix + after, measuredName + "/" + set.Name, referenceName + "/" + set.Name,
                     limit);
}

void AddTimeRatioGoalOnTextSets(const std::string& goal, const std::string& measuredName, TextBenchmark measured,
                                const std::string& referenceName, TextBenchmark reference, double limit)
{
    for (const TextSet& set : TextSets())
        AddTimeRatioGoalOnTextSet(set, goal, measuredName, measured, referenceName, reference, limit);
}
