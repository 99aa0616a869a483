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
#include "tests/support/ListFilePaths.h"
#include "tests/support/TempDrive.h"

#include <benchmark/benchmark.h>

#include <QSaveFile>

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

const std::vector<std::string>& Texts()
{
    static const std::vector<std::string> texts = PhoneListTexts();
    return texts;
}

void BM_WriteListFile(benchmark::State& state)
{
    SaveList(state, Texts());
}
BENCHMARK(BM_WriteListFile)->UseRealTime()->Unit(benchmark::kMillisecond);

// Writes every byte or fails.
bool WriteAll(int file, const char* bytes, std::size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(file, bytes, count);
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// The texts with CR LF after each, in chunks cut as the writer cuts them: out goes what is pending
// once 3840 bytes or more are, so that the longest line still fits in 4096.
bool WriteChunks(int file, const std::vector<std::string>& texts)
{
    std::array<char, 4096> buffer;
    std::size_t pending = 0;
    for (const std::string& text : texts) {
        if (pending >= 3840) {
            if (!WriteAll(file, buffer.data(), pending))
                return false;
            pending = 0;
        }
        std::memcpy(buffer.data() + pending, text.data(), text.size());
        pending += text.size();
        buffer[pending++] = '\r';
        buffer[pending++] = '\n';
    }
    return pending == 0 || WriteAll(file, buffer.data(), pending);
}

bool SyncFolder(const std::string& folder)
{
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0;
    return ::close(handle) == 0 && synced;
}

bool DurableWrite(const std::string& folder, const std::string& path, const std::vector<std::string>& texts)
{
    std::string temporary = path + ".XXXXXX";
    const int file = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (file < 0)
        return false;
    const bool written = WriteChunks(file, texts) && ::fsync(file) == 0;
    if (::close(file) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(folder);
}

void BM_RawDurableWrite(benchmark::State& state)
{
    const TempDrive drive;
    const std::string folder = drive.HostPath(ListFolderOnDrive());
    const std::string path = drive.HostPath(ListFileOnDrive());
    WriteBytes(path, ListFileOf(Texts()));
    for (auto _ : state)
        if (!DurableWrite(folder, path, Texts()))
            state.SkipWithError("the reference save failed");
}
BENCHMARK(BM_RawDurableWrite)->UseRealTime()->Unit(benchmark::kMillisecond);

// One QSaveFile write of the file's bytes, with the flush, fsync and commit a safe save needs.
void BM_SaveFileOneWrite(benchmark::State& state)
{
    const TempDrive drive;
    const QString path = QString::fromStdString(drive.HostPath(ListFileOnDrive()));
    const std::string bytes = ListFileOf(Texts());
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

void BM_ReadListFile(benchmark::State& state)
{
    LoadList(state, Texts());
}
BENCHMARK(BM_ReadListFile)->Unit(benchmark::kMillisecond);

void BM_ReadLinesPlainly(benchmark::State& state)
{
    const TempDrive drive;
    const std::string path = drive.HostPath(ListFileOnDrive());
    WriteBytes(path, ListFileOf(Texts()));
    std::vector<std::string> lines;
    for (auto _ : state)
        lines = ReadLinesPlainly(path, lines.size());
    if (lines.size() != Texts().size())
        state.SkipWithError("the reference read the wrong lines");
}
BENCHMARK(BM_ReadLinesPlainly)->Unit(benchmark::kMillisecond);

const bool Goals = [] {
    AddRatioGoal("write", RealTimeRatio("BM_WriteListFile/real_time", "BM_RawDurableWrite/real_time"), 1.15);
    AddTimeRatioGoal("read", "BM_ReadListFile", "BM_ReadLinesPlainly", 1.2);
    AddInfo("write_over_one_qsavefile_write",
            RealTimeRatio("BM_WriteListFile/real_time", "BM_SaveFileOneWrite/real_time"));
    return true;
}();

} // namespace
