// startup: from process start to the main window's first paint, for the phone list program with
// a list file of an ordinary size (500 entries), which it loads at start-up, against a plain Qt
// Widgets program that shows the same window: the same seven captioned controls in the same
// font, the same file loaded by the same line rules (bench/startup-reference). Both are whole
// processes, started the same way in the same run (offscreen, as bench/run sets), with the
// first-paint report loaded into them (FirstPaintReport.cpp), timed by the wall clock from just
// before the process is spawned until it reports its first paint.
//
// The spread of one start-up (a coefficient of variation of 5 to 10 % over the repetitions) is
// time the starting process waits for a processor while builds and tests run beside it, and the
// dynamic loader's and Qt's reading of files that others' work pushed out of the caches, not
// work of its own. The repetitions of both programs are interleaved, so a slow spell falls on
// both, and the goal is the ratio of the medians. The fastest repetitions were tried instead and
// agreed less from run to run (1.35 and 1.19 where the medians gave 1.19 and 1.18): one lucky
// repetition of the reference moves the minimum.

#include "bench/support/BenchRatio.h"
#include "bench/support/ChildProgram.h"
#include "bench/support/PhoneTexts.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/TempDrive.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <chrono>
#include <optional>
#include <string>

namespace {

constexpr std::size_t ListEntries = 500;

// Drive C: with the list file of an earlier session, for both programs to load.
struct SavedList {
    TempDrive Drive;
    std::string Path = Drive.HostPath(ListFileOnDrive());
    std::string DriveC = Drive.HostPath("");

    SavedList() { WriteBytes(Path, ListFileOf(PhoneListTexts(ListEntries))); }
};

const SavedList& List()
{
    static const SavedList list;
    return list;
}

void RunStartups(benchmark::State& state, const ChildProgram& child)
{
    for (auto _ : state) {
        std::optional<std::chrono::steady_clock::time_point> painted;
        const auto start = std::chrono::steady_clock::now();
        try {
            RunChildProgram(child, [&](const std::string& line) {
                if (line == "painted" && !painted)
                    painted = std::chrono::steady_clock::now();
            });
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
        if (!painted) {
            state.SkipWithError((child.Program + " did not report its first paint").c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*painted - start).count());
    }
}

void BM_StartupPhoneList(benchmark::State& state)
{
    RunStartups(state, {PHONELIST_PROGRAM, {}, FIRST_PAINT_REPORT_LIBRARY, {"PHONELIST_DRIVE_C=" + List().DriveC}});
}

void BM_StartupReference(benchmark::State& state)
{
    RunStartups(state, {STARTUP_REFERENCE_PROGRAM, {List().Path}, FIRST_PAINT_REPORT_LIBRARY, {}});
}

} // namespace

BENCHMARK(BM_StartupReference)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupPhoneList)->UseManualTime()->Unit(benchmark::kMillisecond);

static const bool goals = [] {
    AddRatioGoal("startup", RealTimeRatio("BM_StartupPhoneList/manual_time", "BM_StartupReference/manual_time"), 1.15);
    return true;
}();
