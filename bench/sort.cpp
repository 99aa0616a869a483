// The sorting list box's whole sort, as "Sort Ascending" and "Sort Descending" run it (the
// order, the one reorder of the items), against plain sorts of the same texts by the same
// comparison and against what a program would write instead:
// - std::stable_sort of the texts with lstrcmp, as the empty event compares;
// - std::stable_sort of the texts copied into one block, each comparison one call of ICU's
//   UTF-8 collation with the same collator, the copying timed;
// - std::stable_sort of QStrings with a QCollator of the same locale, case-sensitive, the
//   conversion from UTF-8 timed;
// - ICU sort keys (ucol_getSortKey with the same collator) for each text, then std::stable_sort
//   of the keys by memcmp, the keys' making and the texts' conversion to UTF-16 timed;
// - std::stable_sort with the program's descending handler, as "Sort Descending" compares.
// Every reference starts each repetition from freshly allocated copies of the texts, as the
// program's items are (the list box's items are assigned anew before each of its sorts): sorting
// the strings that the repetition before had permuted would read buffers that lie out of the
// order they are read in, a slower and noisier reference.
// The list box has no window here: showing the items is the repaint benchmark's part.
// The first sort in a new process is bench_first_sorts' (first-sorts.cpp).

#include "bench/support/BenchRatio.h"
#include "bench/support/ProgramWork.h"
#include "bench/support/TUtf8Sort.h"
#include "bench/support/TextSets.h"

#include "platform/text/CollationLocale.h"
#include "platform/text/Lstrcmp.h"

#include <benchmark/benchmark.h>

#include <QCollator>
#include <QLocale>
#include <QString>

#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// Fresh copies of the texts, made untimed: the strings of the repetition before go first.
void FreshCopies(benchmark::State& state, std::vector<std::string>& copies, const std::vector<std::string>& texts)
{
    state.PauseTiming();
    std::vector<std::string>().swap(copies);
    copies = texts;
    state.ResumeTiming();
}

template <class Less>
void StableSortCopies(benchmark::State& state, const std::vector<std::string>& texts, Less less)
{
    std::vector<std::string> sorted;
    for (auto _ : state) {
        FreshCopies(state, sorted, texts);
        std::stable_sort(sorted.begin(), sorted.end(), less);
        benchmark::DoNotOptimize(sorted.data());
    }
}

void StableSort(benchmark::State& state, const std::vector<std::string>& texts)
{
    StableSortCopies(state, texts, [](const std::string& a, const std::string& b) { return lstrcmp(a, b) < 0; });
}

void StableSortDescending(benchmark::State& state, const std::vector<std::string>& texts)
{
    const std::unique_ptr<TForm1> form = MakeProgramForm();
    TForm1* handler = form.get();
    StableSortCopies(state, texts, [handler](const std::string& a, const std::string& b) {
        int leg = 0;
        handler->CompareDescending(handler->quorvel1, a, b, leg);
        return leg < 0;
    });
}

// The texts in one block, each zero-terminated, and a pointer to each, which is what is sorted.
void StableSortUtf8(benchmark::State& state, const std::vector<std::string>& texts)
{
    const UCollator* collator = SystemCollator();
    std::vector<std::string> copies;
    TUtf8Sort sort;
    for (auto _ : state) {
        FreshCopies(state, copies, texts);
        benchmark::DoNotOptimize(sort.Sort(collator, copies).data());
    }
}

// The collator's locale as Qt names it; the root collation is en_US's order.
QLocale CollationQLocale()
{
    const std::string locale = UserCollationLocale();
    return locale.empty() ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QString::fromStdString(locale));
}

void StableSortQCollator(benchmark::State& state, const std::vector<std::string>& texts)
{
    QCollator collator(CollationQLocale());
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::vector<std::string> copies;
    std::vector<QString> sorted;
    for (auto _ : state) {
        FreshCopies(state, copies, texts);
        sorted.clear();
        sorted.reserve(copies.size());
        for (const std::string& text : copies)
            sorted.push_back(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        benchmark::DoNotOptimize(sorted.data());
    }
}

// Each text's key in one block, and the keys' places, which are what is sorted.
void StableSortSortKeys(benchmark::State& state, const std::vector<std::string>& texts)
{
    const UCollator* collator = SystemCollator();
    struct Key {
        std::size_t Start;
        std::size_t Length;
    };
    std::vector<std::string> copies;
    std::vector<std::uint8_t> block;
    std::vector<Key> keys;
    std::u16string wide;
    for (auto _ : state) {
        FreshCopies(state, copies, texts);
        block.resize(0);
        keys.clear();
        for (const std::string& text : copies) {
            // No character takes fewer units of UTF-16 than bytes of UTF-8.
            wide.resize(text.size());
            int32_t wideLength = 0;
            UErrorCode status = U_ZERO_ERROR;
            u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &wideLength, text.data(),
                          static_cast<int32_t>(text.size()), &status);
            wide.resize(static_cast<std::size_t>(wideLength));
            const std::size_t start = block.size();
            block.resize(start + 4 * wide.size() + 16);
            auto length = static_cast<std::size_t>(
                ucol_getSortKey(collator, wide.data(), static_cast<int32_t>(wide.size()), block.data() + start,
                                static_cast<int32_t>(block.size() - start)));
            if (length > block.size() - start) {
                block.resize(start + length);
                length =
                    static_cast<std::size_t>(ucol_getSortKey(collator, wide.data(), static_cast<int32_t>(wide.size()),
                                                             block.data() + start, static_cast<int32_t>(length)));
            }
            block.resize(start + length);
            keys.push_back({start, length});
        }
        std::stable_sort(keys.begin(), keys.end(), [&block](const Key& a, const Key& b) {
            const int order = std::memcmp(block.data() + a.Start, block.data() + b.Start, std::min(a.Length, b.Length));
            return order < 0 || (order == 0 && a.Length < b.Length);
        });
        benchmark::DoNotOptimize(keys.data());
    }
}

// The sorts against their four references on a set, the goals' names ending in after.
void AddReferenceGoals(const TextSet& set, double lstrcmpLimit, double sortKeysLimit, const std::string& after)
{
    AddTimeRatioGoalOnTextSet(set, "sort", "SortAscending", SortAscending, "StableSort", StableSort, lstrcmpLimit,
                              after);
    AddTimeRatioGoalOnTextSet(set, "sort_utf8", "SortAscending", SortAscending, "StableSortUtf8", StableSortUtf8, 0.5,
                              after);
    AddTimeRatioGoalOnTextSet(set, "sort_qcollator", "SortAscending", SortAscending, "StableSortQCollator",
                              StableSortQCollator, 0.3, after);
    AddTimeRatioGoalOnTextSet(set, "sort_sortkeys", "SortAscending", SortAscending, "StableSortSortKeys",
                              StableSortSortKeys, sortKeysLimit, after);
}

// The names that differ only in case or accents, against three references: what tells them
// apart is read at the collation's later levels.
void AddVariantGoals(const std::string& after)
{
    for (const TextSet& set : VariantTextSets()) {
        AddTimeRatioGoalOnTextSet(set, "sort", "SortAscending", SortAscending, "StableSort", StableSort, 0.5, after);
        AddTimeRatioGoalOnTextSet(set, "sort_utf8", "SortAscending", SortAscending, "StableSortUtf8", StableSortUtf8,
                                  0.5, after);
        AddTimeRatioGoalOnTextSet(set, "sort_sortkeys", "SortAscending", SortAscending, "StableSortSortKeys",
                                  StableSortSortKeys, 1.0, after);
    }
}

// A language's own names in its own locale, against the UTF-8 sort ("sort_names_hu@hu_HU").
void AddLanguageGoal(const std::string& language, const std::string& after)
{
    AddTimeRatioGoalOnTextSet(LanguageNamesTextSet(language), "sort", "SortAscending", SortAscending, "StableSortUtf8",
                              StableSortUtf8, 0.5, after);
}

// The locales whose own sets alone are measured in them: their names, and whether the mixed
// names and the case and accent variants are.
struct LanguageLocale {
    const char* Locale;
    const char* Language; // its names' set, or none
    bool MixedNames;
    bool Variants;
};
constexpr LanguageLocale LanguageLocales[] = {
    {"hu_HU", "hu", false, true}, {"ca_ES", "ca", false, false}, {"es_ES@collation=traditional", "es", false, false},
    {"cs_CZ", "cs", true, false}, {"pl_PL", "pl", true, false},  {"ru_RU", nullptr, true, false},
};

// In the root collation (C.UTF-8) every goal. In another locale (bench/run runs the program again
// in each of its locales) each goal's name ends in "@" and the locale: in one of LanguageLocales
// its own sets' goals alone, in another the sorts against their four references (and in da_DK
// the Danish names).
const bool Registered = [] {
    const std::string locale = UserCollationLocale();
    const std::string after = locale.empty() ? std::string() : "@" + locale;
    for (const LanguageLocale& language : LanguageLocales) {
        if (locale != language.Locale)
            continue;
        if (language.Language)
            AddLanguageGoal(language.Language, after);
        if (language.MixedNames)
            AddReferenceGoals(MixedNamesTextSet(), 0.5, 0.5, after);
        if (language.Variants)
            AddVariantGoals(after);
        return true;
    }
    // The texts that share a 200-character prefix leave every sort the same long stretch to read
    // past, whatever it compares.
    for (const TextSet& set : SortTextSets())
        AddReferenceGoals(set, set.Name == "prefix200" ? 0.8 : 0.5, 0.5, after);
    for (const TextSet& set : SmallPhoneTextSets())
        AddTimeRatioGoalOnTextSet(set, "sort", "SortAscending", SortAscending, "StableSort", StableSort, 0.5, after);
    if (locale == "da_DK")
        AddLanguageGoal("da", after);
    if (!locale.empty())
        return true;
    AddVariantGoals(after);
    // Repeated entries and entries without keys, which the primary keys do not order, and lists
    // already in order.
    const std::map<std::string, double> repeatedLimits = {
        {"equal", 0.5}, {"dup10", 0.5}, {"unkeyed", 0.8}, {"sorted", 0.4}, {"sortedtail", 0.4}};
    for (const TextSet& set : RepeatedTextSets())
        AddTimeRatioGoalOnTextSet(set, "sort", "SortAscending", SortAscending, "StableSort", StableSort,
                                  repeatedLimits.at(set.Name), after);
    AddReferenceGoals(MixedNamesTextSet(), 0.5, 0.5, after);
    AddTimeRatioGoalOnTextSet(PhoneTextSet(), "sort_descending", "SortDescending", SortDescending,
                              "StableSortDescending", StableSortDescending, 1.3);
    return true;
}();

} // namespace
