// "add a string" at 32,766 entries: the program's window shown, the entry field holding a phone
// entry, the click's handler from its start to the save's return (the list file replaced and its
// folder synced), against the same bytes written with the same durable protocol in raw system
// calls (RawSave.h). Real time: the save waits for the disk. After each add, untimed, the entry
// is deleted from the list again and the window's events are handled, so that every add finds
// the same 32,766 entries and a window with nothing left to do.

#include "app/ListFile.h"
#include "bench/support/BenchRatio.h"
#include "bench/support/PhoneTexts.h"
#include "bench/support/ProgramWork.h"
#include "bench/support/RawSave.h"
#include "platform/controls/TEdit.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/TempDrive.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <string>
#include <vector>

namespace {

constexpr std::size_t Entries = 32766;
constexpr char AddedEntry[] = "Lindqvist Petra\t0301234567";

void BM_AddString(benchmark::State& state)
{
    const TempDrive drive;
    const std::string path = drive.HostPath(ListFileOnDrive());
    std::vector<std::string> texts = PhoneListTexts(Entries);
    WriteBytes(path, ListFileOf(texts));
    const std::unique_ptr<TForm1> form = MakeProgramForm();
    form->Show();
    // Loaded as a user's list is, so that the save finds the file it knows.
    form->Button5Click(form->Button5);
    form->Edit1->SetText(AddedEntry);
    TStrings& items = form->quorvel1->Items();
    QCoreApplication::processEvents();
    // A failed save raises: an add that returns has saved.
    for (auto _ : state) {
        form->Button3Click(form->Button3);
        state.PauseTiming();
        if (items.Count() != static_cast<int>(Entries) + 1)
            state.SkipWithError("the add did not add");
        items.Delete(items.Count() - 1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // The file holds what the reference writes.
    texts.emplace_back(AddedEntry);
    if (ReadBytes(path) != ListFileOf(texts))
        state.SkipWithError("the add saved other bytes");
}
BENCHMARK(BM_AddString)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RawDurableWriteAfterAdd(benchmark::State& state)
{
    const TempDrive drive;
    const std::string folder = drive.HostPath(ListFolderOnDrive());
    const std::string path = drive.HostPath(ListFileOnDrive());
    std::vector<std::string> texts = PhoneListTexts(Entries);
    WriteBytes(path, ListFileOf(texts));
    texts.emplace_back(AddedEntry);
    for (auto _ : state)
        if (!DurableWrite(folder, path, texts))
            state.SkipWithError("the reference save failed");
}
BENCHMARK(BM_RawDurableWriteAfterAdd)->UseRealTime()->Unit(benchmark::kMillisecond);

const bool Goals = [] {
    AddRatioGoal("add@32767", RealTimeRatio("BM_AddString/real_time", "BM_RawDurableWriteAfterAdd/real_time"), 1.3);
    return true;
}();

} // namespace
