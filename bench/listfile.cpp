// The list file's reader and writer on 32,767 phone-list-like items, each against the plainest
// way of moving the same bytes, measured in the same run. Both in real time: a save waits for
// the disk (fsync), which CPU time would leave out.

#include "app/ListFile.h"
#include "bench/support/BenchRatio.h"
#include "bench/support/PhoneTexts.h"
#include "platform/files/DosPath.h"
#include "platform/lists/TStringList.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

// Drive C: in a temporary directory, holding the list file written from the phone texts.
struct ListFileOnDisk {
    QTemporaryDir Drive;
    TStringList Items;
    std::string Bytes;
    QString HostPath;

    ListFileOnDisk()
    {
        if (!Drive.isValid() || !QDir(Drive.path()).mkdir("tolmar"))
            throw std::runtime_error("no temporary drive C:");
        MapDrive('C', Drive.path());
        HostPath = Drive.filePath("tolmar/ruvo.dat");
        for (const std::string& text : PhoneListTexts()) {
            Items.Add(text);
            Bytes += text + "\r\n";
        }
        WriteListFile(Items, ListFilePath);
    }
};

ListFileOnDisk& OnDisk()
{
    static ListFileOnDisk onDisk;
    return onDisk;
}

void BM_WriteListFile(benchmark::State& state)
{
    const TStringList& items = OnDisk().Items;
    for (auto _ : state)
        WriteListFile(items, ListFilePath);
}
BENCHMARK(BM_WriteListFile)->UseRealTime()->Unit(benchmark::kMillisecond);

// One QSaveFile write of the file's bytes, with the flush, fsync and commit a safe save needs.
void BM_SaveFileWrite(benchmark::State& state)
{
    const std::string& bytes = OnDisk().Bytes;
    for (auto _ : state) {
        QSaveFile file(OnDisk().HostPath);
        const bool saved = file.open(QIODevice::WriteOnly) &&
            file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
            file.flush() && fsync(file.handle()) == 0 && file.commit();
        if (!saved)
            state.SkipWithError("the reference save failed");
    }
}
BENCHMARK(BM_SaveFileWrite)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReadListFile(benchmark::State& state)
{
    OnDisk();
    for (auto _ : state) {
        TStringList items;
        ReadListFile(items, ListFilePath);
        benchmark::DoNotOptimize(items.Count());
    }
}
BENCHMARK(BM_ReadListFile)->UseRealTime()->Unit(benchmark::kMillisecond);

// The whole file read at once and split at its CR LF line ends.
void BM_ReadAllAndSplit(benchmark::State& state)
{
    const QString& path = OnDisk().HostPath;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open the list file");
        const QByteArray all = file.readAll();
        const std::string_view bytes(all.constData(), static_cast<std::size_t>(all.size()));
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; at < bytes.size(); at = end + 2) {
            end = bytes.find("\r\n", at);
            if (end == std::string_view::npos)
                end = bytes.size();
            lines.emplace_back(bytes.substr(at, end - at));
        }
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_ReadAllAndSplit)->UseRealTime()->Unit(benchmark::kMillisecond);

double RealTimeRatio(const BenchResults& results, const char* measured, const char* reference)
{
    return results.RealTime(measured) / results.RealTime(reference);
}

const bool Goals = [] {
    AddRatioGoal(
        "write",
        [](const BenchResults& r) {
            return RealTimeRatio(r, "BM_WriteListFile/real_time", "BM_SaveFileWrite/real_time");
        },
        1.5);
    AddRatioGoal(
        "read",
        [](const BenchResults& r) {
            return RealTimeRatio(r, "BM_ReadListFile/real_time", "BM_ReadAllAndSplit/real_time");
        },
        1.5);
    return true;
}();

} // namespace
