// What a save leaves on disk when the disk, the system or the process fails it. Each save runs
// in a child process, so that a process limit, a fault armed in the seam or a kill ends with it.

#include "app/ListFile.h"
#include "platform/errors/Exceptions.h"
#include "platform/lists/TStringList.h"
#include "tests/faults/FaultSeam.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <QDirIterator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <typeinfo>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// 240 items of 38 bytes: 9,600 bytes in three writes, of 3,840, 3,840 and 1,920 bytes.
std::vector<std::string> NewTexts()
{
    std::vector<std::string> texts;
    for (int i = 0; i < 240; ++i) {
        std::string text = "Neumann Olga\t" + std::to_string(100000 + i);
        texts.push_back(text + std::string(38 - text.size(), '0'));
    }
    return texts;
}

const std::string OldBytes = "Meier Anna\t0123\r\nWeber Paul\t4567\r\n";

// Every file below a host directory with its bytes; a directory maps to "<dir>".
using Tree = std::map<std::string, std::string>;

Tree Snapshot(const std::string& hostDirectory)
{
    Tree tree;
    const QString top = QString::fromStdString(hostDirectory);
    QDirIterator entries(top, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const std::string relative = path.mid(top.size()).toStdString();
        tree[relative] = entries.fileInfo().isDir() ? "<dir>" : ReadBytes(path.toStdString()).value_or("<unreadable>");
    }
    return tree;
}

// A small tmpfs over a directory, in a mount namespace of this test process's own, so that no
// mount outlives the process whatever happens.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& hostDirectory) : FDirectory(hostDirectory)
    {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", FDirectory.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
            FError = std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (FError.empty())
            umount2(FDirectory.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Why there is no disk, or empty.
    const std::string& Error() const { return FError; }

    std::size_t FreeBytes() const
    {
        struct statvfs status {};
        statvfs(FDirectory.c_str(), &status);
        return status.f_bavail * status.f_bsize;
    }
    // Fills the disk up to what is left free.
    void LeaveFree(std::size_t bytes) const
    {
        WriteBytes(FDirectory + "/filler", std::string(FreeBytes() - bytes, 'f'));
    }
    bool MakeReadOnly() const
    {
        return mount(nullptr, FDirectory.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    }

private:
    std::string FDirectory;
    std::string FError;
};

enum class Disk { Plain, Small, ReadOnly };
enum class Ends { Saved, Failed, Killed };

struct SaveFault {
    const char* Name;
    Disk On = Disk::Plain;
    std::size_t FreeBytes = 0;             // on a small disk
    bool OldFile = true;                   // the directory and the old file are there
    std::function<void()> InChild = [] {}; // the fault, set in the child before it saves
    Ends End = Ends::Saved;
    const std::type_info* Error = nullptr; // with Ends::Failed
    bool NewFileInPlace = false;
    bool NewFileUnderTemporaryName = false; // left by a kill between writing and renaming
};

void PrintTo(const SaveFault& fault, std::ostream* out)
{
    *out << fault.Name;
}

std::function<void()> Arm(SeamFault fault)
{
    return [fault] { ArmFault(fault); };
}

// What the child reports: "saved", or the class and message of the error it raised.
std::string SaveAndReport(const std::vector<std::string>& texts)
{
    try {
        TStringList items;
        Fill(items, texts);
        WriteListFile(items, ListFilePath);
        return "saved";
    } catch (const Exception& error) {
        return std::string(typeid(error).name()) + ": " + error.Message();
    }
}

struct ChildEnd {
    std::string Report; // empty when it was killed
    int Signal = 0;
};

ChildEnd SaveInChild(const std::string& watched, const std::function<void()>& fault,
                     const std::vector<std::string>& texts)
{
    int channel[2];
    if (pipe(channel) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        WatchDirectory(watched);
        fault();
        const std::string report = SaveAndReport(texts);
        StopWatching();
        (void)!write(channel[1], report.data(), report.size());
        _exit(0);
    }
    close(channel[1]);
    ChildEnd end;
    char buffer[512];
    for (ssize_t size; (size = read(channel[0], buffer, sizeof buffer)) > 0;)
        end.Report.append(buffer, static_cast<std::size_t>(size));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    end.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

class SaveFaultTest : public testing::TestWithParam<SaveFault> {};

} // namespace

// Whatever fails the save, the old file is as it was and nothing is left beside it (or, where
// the replacement came before the failure, the new file is there whole), and the error is the
// one for that failure.
TEST_P(SaveFaultTest, LeavesTheOldFileOrTheWholeNewOneAndNothingElse)
{
    const SaveFault& fault = GetParam();
    TempDrive drive;
    const std::string top = drive.HostPath("");
    std::optional<SmallDisk> disk;
    if (fault.On != Disk::Plain) {
        disk.emplace(top);
        if (!disk->Error().empty())
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << disk->Error() << "); this needs root";
    }
    const std::string file = drive.HostPath("tolmar/ruvo.dat");
    if (fault.OldFile)
        WriteBytes(file, OldBytes);
    if (fault.On == Disk::Small) {
        disk->LeaveFree(fault.FreeBytes);
        ASSERT_EQ(disk->FreeBytes(), fault.FreeBytes);
    }
    if (fault.On == Disk::ReadOnly) {
        ASSERT_TRUE(disk->MakeReadOnly()) << std::strerror(errno);
    }
    const std::vector<std::string> texts = NewTexts();
    Tree expected = Snapshot(top);
    if (fault.NewFileInPlace)
        expected["tolmar/ruvo.dat"] = ListFileOf(texts);

    const ChildEnd end = SaveInChild(drive.HostPath("tolmar"), fault.InChild, texts);

    switch (fault.End) {
    case Ends::Saved:
        EXPECT_EQ(end.Report, "saved");
        break;
    case Ends::Failed: {
        const bool create = *fault.Error == typeid(EFCreateError);
        EXPECT_EQ(end.Report,
                  std::string(fault.Error->name()) + ": " +
                      (create ? "Cannot create file c:\\tolmar\\ruvo.dat" : "Stream write error"));
        break;
    }
    case Ends::Killed:
        EXPECT_EQ(end.Signal, SIGKILL);
        break;
    }
    Tree after = Snapshot(top);
    if (fault.NewFileUnderTemporaryName) {
        const auto leftover = std::find_if(after.begin(), after.end(), [](const auto& entry) {
            return std::regex_match(entry.first, std::regex("tolmar/ruvo\\.dat\\.[A-Za-z0-9]{6}"));
        });
        ASSERT_NE(leftover, after.end()) << "no new file under a temporary name";
        EXPECT_EQ(leftover->second, ListFileOf(texts));
        after.erase(leftover);
    }
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(
    ListFile, SaveFaultTest,
    testing::Values(
        SaveFault{.Name = "NoFault", .NewFileInPlace = true},
        SaveFault{.Name = "DiskFullAtTheFirstByte",
                  .On = Disk::Small,
                  .FreeBytes = 0,
                  .End = Ends::Failed,
                  .Error = &typeid(EWriteError)},
        SaveFault{.Name = "DiskFullPartWay",
                  .On = Disk::Small,
                  .FreeBytes = 4096,
                  .End = Ends::Failed,
                  .Error = &typeid(EWriteError)},
        // The first two writes fit in two pages, the final one does not (the file is unbuffered, so
        // the last write is the final flush).
        SaveFault{.Name = "DiskFullInTheFinalFlush",
                  .On = Disk::Small,
                  .FreeBytes = 8192,
                  .End = Ends::Failed,
                  .Error = &typeid(EWriteError)},
        SaveFault{.Name = "FileSizeLimit",
                  .InChild =
                      [] {
                          signal(SIGXFSZ, SIG_IGN);
                          const rlimit limit{6000, 6000};
                          setrlimit(RLIMIT_FSIZE, &limit);
                      },
                  .End = Ends::Failed,
                  .Error = &typeid(EWriteError)},
        SaveFault{.Name = "EioOnFsyncOfTheFile",
                  .InChild = Arm({SeamCall::Fsync, 1, EIO}),
                  .End = Ends::Failed,
                  .Error = &typeid(EWriteError)},
        SaveFault{.Name = "EioOnFsyncOfTheDirectory",
                  .InChild = Arm({SeamCall::Fsync, 2, EIO}),
                  .End = Ends::Failed,
                  .Error = &typeid(EWriteError),
                  .NewFileInPlace = true},
        SaveFault{.Name = "EioOnRename",
                  .InChild = Arm({SeamCall::Rename, 1, EIO}),
                  .End = Ends::Failed,
                  .Error = &typeid(EWriteError)},
        SaveFault{.Name = "KilledDuringTheWrite", .InChild = Arm({SeamCall::Write, 2}), .End = Ends::Killed},
        SaveFault{.Name = "KilledJustBeforeTheRename",
                  .InChild = Arm({SeamCall::Rename, 1}),
                  .End = Ends::Killed,
                  .NewFileUnderTemporaryName = true},
        SaveFault{
            .Name = "DirectoryNotWritable", .On = Disk::ReadOnly, .End = Ends::Failed, .Error = &typeid(EFCreateError)},
        SaveFault{.Name = "DirectoryMissing", .OldFile = false, .End = Ends::Failed, .Error = &typeid(EFCreateError)}),
    [](const testing::TestParamInfo<SaveFault>& info) { return std::string(info.param.Name); });
