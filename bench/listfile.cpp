// The list file's writer and reader on 32,767 phone-list-like items, each against the same work
// done with plain system calls, measured in the same run. The save in real time: it waits for
// the disk (fsync), which CPU time would leave out. The load in CPU time (the kernel's part
// included): the file is in the page cache, so the load waits on nothing, and its real time
// moved with whatever else ran on the machine (its reference's median from 1.65 to 2.56 ms in
// two runs in a row). Its CPU time still spreads by about a fifth over the repetitions, as other
// programs take the caches and the memory bandwidth it shares with them; the repetitions of both
// sides are interleaved, so that spread falls on both, and the ratio of the medians is the goal.
// - write: WriteListFile against the same durable protocol written out with raw system calls: a
//   new file beside the old one, the same chunks of at most 4096 bytes (the list file's rule for
//   any file operation), fsync, rename over the old file, fsync of the folder.
// - read: "load list" into the program's list box against ReadLinesPlainly (PlainLines.h), which
//   reads as the list file's rule allows and splits into a plain vector of texts, replacing the
//   vector of the time before as the list box replaces its items, with room reserved for as many
//   lines as that one held.
// Beside the goals, an informative figure: the save against one QSaveFile write of the whole
// file, which breaks the 4096-byte rule and does not sync the folder.

#include "app/ListFile.h"
#include "bench/support/BenchRatio.h"
#include "bench/support/PhoneTexts.h"
#include "bench/support/PlainLines.h"
#include "bench/support/ProgramWork.h"
#include "bench/support/RawSave.h"
#include "bench/support/TextSets.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/TempDrive.h"

#include <benchmark/benchmark.h>

#include <QSaveFile>

#include <string>
#include <vector>

#include <unistd.h>

namespace {

const std::vector<std::string>& PhoneTexts()
{
    static const std::vector<std::string> texts = PhoneListTexts();
    return texts;
}

const std::vector<std::string>& NameTexts()
{
    return MixedNamesTextSet().Texts;
}

void BM_WriteListFile(benchmark::State& state, const std::vector<std::string>* texts)
{
    SaveList(state, *texts);
}
BENCHMARK_CAPTURE(BM_WriteListFile, phone, &PhoneTexts())->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteListFile, names, &NameTexts())->UseRealTime()->Unit(benchmark::kMillisecond);

// The texts are the file's bytes in both sets: the phone set is ASCII, and the names, which the
// code page cannot hold, are written in UTF-8.
void BM_RawDurableWrite(benchmark::State& state, const std::vector<std::string>* texts)
{
    const TempDrive drive;
    const std::string folder = drive.HostPath(ListFolderOnDrive());
    const std::string path = drive.HostPath(ListFileOnDrive());
    WriteBytes(path, ListFileOf(*texts));
    for (auto _ : state)
        if (!DurableWrite(folder, path, *texts))
            state.SkipWithError("the reference save failed");
}
BENCHMARK_CAPTURE(BM_RawDurableWrite, phone, &PhoneTexts())->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawDurableWrite, names, &NameTexts())->UseRealTime()->Unit(benchmark::kMillisecond);

// One QSaveFile write of the file's bytes, with the flush, fsync and commit a safe save needs.
void BM_SaveFileOneWrite(benchmark::State& state)
{
    const TempDrive drive;
    const QString path = QString::fromStdString(drive.HostPath(ListFileOnDrive()));
    const std::string bytes = ListFileOf(PhoneTexts());
    WriteBytes(path.toStdString(), bytes);
    for (auto _ : state) {
        QSaveFile file(path);
        const bool saved = file.open(QIODevice::WriteOnly) &&
            file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
            file.flush() && ::fsync(file.handle()) == 0 && file.commit();
        if (!saved)
            state.SkipWithError("the one-write save failed");
    }
}
BENCHMARK(BM_SaveFileOneWrite)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReadListFile(benchmark::State& state, const std::vector<std::string>* texts)
{
    LoadList(state, *texts);
}
BENCHMARK_CAPTURE(BM_ReadListFile, phone, &PhoneTexts())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadListFile, names, &NameTexts())->Unit(benchmark::kMillisecond);

void BM_ReadLinesPlainly(benchmark::State& state, const std::vector<std::string>* texts)
{
    const TempDrive drive;
    const std::string path = drive.HostPath(ListFileOnDrive());
    WriteBytes(path, ListFileOf(*texts));
    std::vector<std::string> lines;
    for (auto _ : state)
        lines = ReadLinesPlainly(path, lines.size());
    if (lines != *texts)
        state.SkipWithError("the reference read the wrong lines");
}
BENCHMARK_CAPTURE(BM_ReadLinesPlainly, phone, &PhoneTexts())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadLinesPlainly, names, &NameTexts())->Unit(benchmark::kMillisecond);

const bool Goals = [] {
    for (const char* set : {"phone", "names"}) {
        const std::string after = std::string(set) == "phone" ? "" : std::string("_") + set;
        const std::string on = std::string("/") + set;
        AddRatioGoal("write" + after,
                     RealTimeRatio("BM_WriteListFile" + on + "/real_time", "BM_RawDurableWrite" + on + "/real_time"),
                     1.15);
        AddTimeRatioGoal("read" + after, "BM_ReadListFile" + on, "BM_ReadLinesPlainly" + on, 1.2);
    }
    AddInfo("write_over_one_qsavefile_write",
            RealTimeRatio("BM_WriteListFile/phone/real_time", "BM_SaveFileOneWrite/real_time"));
    return true;
}();

} // namespace
