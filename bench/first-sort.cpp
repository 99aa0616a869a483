// The first sort after start-up, in a process of its own (started by bench_sort for first_sort):
// "first-sort program" clicks "Sort Ascending" once on the program's window holding the phone
// set, "first-sort reference" sorts the same texts once as the UTF-8 reference does (converted to
// UTF-8, std::stable_sort with ucol_strcollUTF8) with a collator it opens for the same locale.
// Each prints "sorted <nanoseconds>", timed from the call that starts the sort to the sorted
// list: neither side has opened a collator or made a table before it.

#include "bench/support/PhoneTexts.h"
#include "bench/support/ProgramWork.h"
#include "platform/text/CodePage.h"
#include "platform/text/CollationLocale.h"
#include "tests/support/ItemContents.h"

#include <QApplication>

#include <unicode/ucol.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
    std::vector<char> block;
    std::vector<std::size_t> starts;
    for (const std::string& text : copies) {
        const std::size_t at = block.size();
        block.resize(at + Utf8Room(text.size()));
        char* const end = AnsiToUtf8(text, block.data() + at);
        *end = '\0';
        block.resize(static_cast<std::size_t>(end + 1 - block.data()));
        starts.push_back(at);
    }
    std::vector<const char*> sorted;
    for (const std::size_t at : starts)
        sorted.push_back(block.data() + at);
    std::stable_sort(sorted.begin(), sorted.end(), [collator](const char* a, const char* b) {
        UErrorCode compared = U_ZERO_ERROR;
        return ucol_strcollUTF8(collator, a, -1, b, -1, &compared) < 0;
    });
    const auto took = Clock::now() - start;
    ucol_close(collator);
    return took;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2 || (std::strcmp(argv[1], "program") != 0 && std::strcmp(argv[1], "reference") != 0)) {
        std::fprintf(stderr, "usage: %s program|reference\n", argv[0]);
        return 2;
    }
    const std::vector<std::string> texts = PhoneListTexts();
    const Clock::duration took = std::strcmp(argv[1], "program") == 0 ? SortByProgram(texts) : SortByReference(texts);
    std::printf("sorted %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()));
    return 0;
}
