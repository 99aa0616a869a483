#pragma once
// The text sets that the goals of the list box are measured on, and the registration of a
// benchmark and its reference on them.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

struct TextSet {
    std::string Name;       // ends the benchmarks' names: "Sort/phone"
    std::string GoalSuffix; // ends the goals' names: "sort", "sort_prefix200"
    std::vector<std::string> Texts;
};

// The phone-list-like texts, the texts that share a 200-character prefix and the accented
// names, 32,767 of each, made once.
const std::vector<TextSet>& TextSets();
// The phone-list-like texts alone.
const TextSet& PhoneTextSet();
// The sets the sorts are measured on: those, and the texts of which 1 in 100 has another
// 200-character prefix ("prefix200mix").
const std::vector<TextSet>& SortTextSets();
// The phone-list-like texts at 1,000 and at 4,000 items ("phone1000", "@1000").
const std::vector<TextSet>& SmallPhoneTextSets();

// 32,767 entries drawn from the phone set's 256 names ("<last> <first>", no number), in which
// only what the collation's later levels read tells the variants of a name apart: "caseonly"
// gives each letter a random case, "accentonly" each vowel a random accented form of the code
// page (á à â ä ã å, é è ê ë, ...) or none.
const std::vector<TextSet>& VariantTextSets();
// Phone entries repeated or already in order: "equal" (one entry 32,767 times), "dup10" (10
// distinct entries), "unkeyed" (every entry holds ½, ¼, ¾ or a soft hyphen, which have no
// primary key), "sorted" (the phone set in lstrcmp's order) and "sortedtail" (32,667 of them in
// order and 100 new entries at the end).
const std::vector<TextSet>& RepeatedTextSets();
// 32,767 phone entries of one language's own names, with its own letters: "hu" (ő ű cs gy zs),
// "ca" (l·l), "es" (ll ch ñ), "da" (aa æ ø å), "cs" (ř ch š), "pl" (ł ż ś); the set "names_hu".
const TextSet& LanguageNamesTextSet(const std::string& language);
// Phone entries of Czech, Polish, Hungarian, Turkish, Greek and Russian names mixed ("names").
const TextSet& MixedNamesTextSet();

using TextBenchmark = void (*)(benchmark::State&, const std::vector<std::string>&);

// Registers measured and reference on the set, as "<name>/<set>", and the goal
// "<goal><suffix><after>": measured's CPU time over reference's, at most limit.
void AddTimeRatioGoalOnTextSet(const TextSet& set, const std::string& goal, const std::string& measuredName,
                               TextBenchmark measured, const std::string& referenceName, TextBenchmark reference,
                               double limit, const std::string& after = {});

// The same on every text set.
void AddTimeRatioGoalOnTextSets(const std::string& goal, const std::string& measuredName, TextBenchmark measured,
                                const std::string& referenceName, TextBenchmark reference, double limit);
