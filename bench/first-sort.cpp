// The first sort after start-up, in a process of its own (started by bench_sort for the
// first_sort goals): "first-sort program [count]" clicks "Sort Ascending" once on the program's
// window holding the phone set's first count texts (all of them without a count), "first-sort
// reference [count]" sorts the same texts once as the UTF-8 reference does (copied into one
// block, std::stable_sort with ucol_strcollUTF8) with a collator it opens for the same locale.
// Each prints "sorted <nanoseconds>", timed from the call that starts the sort to the sorted
// list (for the program, the click's return): neither side has opened a collator or made a table
// before it.

#include "bench/support/PhoneTexts.h"
#include "bench/support/ProgramWork.h"
#include "bench/support/TUtf8Sort.h"
#include "platform/text/CollationLocale.h"
#include "tests/support/ItemContents.h"

#include <QApplication>

#include <unicode/ucol.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration SortByProgram(const std::vector<std::string>& texts)
{
    const std::unique_ptr<TForm1> form = MakeProgramForm();
    Fill(form->quorvel1->Items(), texts);
    const auto start = Clock::now();
    form->Button1Click(form->Button1);
    return Clock::now() - start;
}

Clock::duration SortByReference(const std::vector<std::string>& texts)
{
    const std::vector<std::string> copies = texts;
    const auto start = Clock::now();
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(UserCollationLocale().c_str(), &status);
    ucol_setStrength(collator, UCOL_IDENTICAL);
    ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    TUtf8Sort sort;
    sort.Sort(collator, copies);
    const auto took = Clock::now() - start;
    ucol_close(collator);
    return took;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const bool known =
        argc >= 2 && argc <= 3 && (std::strcmp(argv[1], "program") == 0 || std::strcmp(argv[1], "reference") == 0);
    if (!known) {
        std::fprintf(stderr, "usage: %s program|reference [count]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> texts = PhoneListTexts();
    if (argc == 3) {
        char* end = nullptr;
        const unsigned long count = std::strtoul(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || count == 0 || count > texts.size()) {
            std::fprintf(stderr, "%s: the count is 1 to %zu\n", argv[0], texts.size());
            return 2;
        }
        texts.resize(count);
    }
    const Clock::duration took = std::strcmp(argv[1], "program") == 0 ? SortByProgram(texts) : SortByReference(texts);
    std::printf("sorted %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()));
    return 0;
}
