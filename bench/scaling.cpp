// The scaling table (bench/scaling): how the program's sorts (both directions), save, load and
// repaint grow with the number of items, and the program's peak memory with a full list loaded
// and after each sort. Prints the tables in Markdown, for bench/README.md.
//
// The times are the same benchmarks that the goals measure (ProgramWork.h), on phone-list-like
// texts, medians of interleaved repetitions. The memory is the shipped program's own: it is
// started with a full list file and the peak memory report loaded into it (PeakMemoryReport.cpp),
// with glibc's malloc as a user's program has it (the benchmarks' pinned thresholds are not
// passed on). Beside it, the peak of a bare QListWidget showing the same list
// (memory-reference.cpp), measured the same way in the same run.

#include "bench/support/BenchRatio.h"
#include "bench/support/ChildProgram.h"
#include "bench/support/PhoneTexts.h"
#include "bench/support/ProgramWork.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/TempDrive.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr std::array<int, 4> Sizes = {1000, 4000, 16000, 32767};

struct Row {
    const char* Name;
    const char* Title;
    void (*Run)(benchmark::State&, const std::vector<std::string>&);
    bool RealTime;
};

constexpr std::array<Row, 5> Rows = {{
    {"SortAscending", "sort ascending (empty event)", SortAscending, false},
    {"SortDescending", "sort descending (the program's handler)", SortDescending, false},
    {"Save", "save (WriteListFile, synced)", SaveList, true},
    {"Load", "load (\"load list\")", LoadList, true},
    {"Repaint", "repaint (replace, lay out, paint)", RepaintList, false},
}};

const std::vector<std::string>& TextsOf(int count)
{
    static std::map<int, std::vector<std::string>> texts;
    auto& made = texts[count];
    if (made.empty())
        made = PhoneListTexts(static_cast<std::size_t>(count));
    return made;
}

std::string BenchmarkName(const Row& row, int size)
{
    return std::string(row.Name) + "/" + std::to_string(size) + (row.RealTime ? "/real_time" : "");
}

void PrintTimes(const BenchResults& results)
{
    std::printf("\n| ms, median | %s |\n|---|", "1,000 | 4,000 | 16,000 | 32,767");
    for (std::size_t i = 0; i < Sizes.size(); ++i)
        std::printf("---:|");
    std::printf("\n");
    for (const Row& row : Rows) {
        std::printf("| %s |", row.Title);
        for (const int size : Sizes) {
            const std::string name = BenchmarkName(row, size);
            const double nanoseconds = row.RealTime ? results.RealTime(name) : results.CpuTime(name);
            std::printf(" %.2f |", nanoseconds / 1e6);
        }
        std::printf("\n");
    }
}

// The peak memory at each stage, in KiB, of the program (reference false) or of the bare
// QListWidget (true), started with the list file holding count entries (none: no list file).
std::map<std::string, long> PeaksOfProgram(int count, bool reference = false)
{
    const TempDrive drive;
    const std::string listFile = drive.HostPath(ListFileOnDrive());
    if (count > 0)
        WriteBytes(listFile, ListFileOf(TextsOf(count)));
    std::map<std::string, long> peaks;
    RunChildProgram({reference ? MEMORY_REFERENCE_PROGRAM : PHONELIST_PROGRAM,
                     reference ? std::vector<std::string>{listFile} : std::vector<std::string>{},
                     PEAK_MEMORY_REPORT_LIBRARY,
                     {"PHONELIST_DRIVE_C=" + drive.HostPath(""), "PEAK_MEMORY_ITEMS=" + std::to_string(count),
                      // The shipped program's own malloc, without the benchmarks' pinned thresholds.
                      "GLIBC_TUNABLES="}},
                    [&](const std::string& line) {
                        char stage[32];
                        long kib = 0;
                        if (std::sscanf(line.c_str(), "peak %31s %ld", stage, &kib) == 2)
                            peaks[stage] = kib;
                    });
    return peaks;
}

void PrintMemory()
{
    const std::map<std::string, long> empty = PeaksOfProgram(0);
    const std::map<std::string, long> full = PeaksOfProgram(Sizes.back());
    const auto mib = [](const std::map<std::string, long>& peaks, const char* stage) {
        const auto found = peaks.find(stage);
        return found == peaks.end() ? -1.0 : static_cast<double>(found->second) / 1024;
    };
    std::printf("\n| peak memory of the program (VmHWM), MiB | no list | 32,767 entries |\n|---|---:|---:|\n");
    for (const auto& [stage, title] :
         {std::pair{"loaded", "started, list loaded and shown"}, std::pair{"ascending", "after \"Sort Ascending\""},
          std::pair{"descending", "after \"Sort Descending\""}})
        std::printf("| %s | %.1f | %.1f |\n", title, mib(empty, stage), mib(full, stage));
    const std::map<std::string, long> reference = PeaksOfProgram(Sizes.back(), true);
    std::printf("| a bare QListWidget holding the same list, shown | | %.1f |\n", mib(reference, "loaded"));
    std::printf("\nPeak with 32,767 entries shown over the bare QListWidget's: %.3f\n",
                mib(full, "loaded") / mib(reference, "loaded"));
}

const bool Registered = [] {
    for (const Row& row : Rows)
        for (const int size : Sizes) {
            auto* benchmark = benchmark::RegisterBenchmark(
                (std::string(row.Name) + "/" + std::to_string(size)).c_str(),
                [run = row.Run, size](benchmark::State& state) { run(state, TextsOf(size)); });
            benchmark->Unit(benchmark::kMillisecond);
            if (row.RealTime)
                benchmark->UseRealTime();
        }
    // The memory is measured whatever the times, so that a run filtered to no benchmark
    // (--benchmark_filter=-) gives it alone.
    AddReport([](const BenchResults& results) {
        bool measured = true;
        for (void (*print)(const BenchResults&) :
             {+[](const BenchResults& all) { PrintTimes(all); }, +[](const BenchResults&) { PrintMemory(); }}) {
            try {
                print(results);
            } catch (const std::exception& error) {
                std::printf("not measured: %s\n", error.what());
                measured = false;
            }
        }
        return measured;
    });
    return true;
}();

} // namespace
