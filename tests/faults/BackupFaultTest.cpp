// What the backups are after a save that had to keep the list file first: when the backup cannot
// be made, when its steps are cut short by an error or a kill, and when the list file changes
// while the save runs. Each save runs in a child process (FaultSupport.h), as the program would
// run it: the leftovers of interrupted saves removed at its start, the list loaded, then saved.

#include "app/ListBackups.h"
#include "app/ListFile.h"
#include "app/TSavedList.h"
#include "platform/errors/Exceptions.h"
#include "platform/files/TSaveFileStream.h"
#include "platform/lists/TStringList.h"
#include "tests/faults/FaultSeam.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <tuple>
#include <typeinfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string ListName = OnDriveC(ListFilePath);

// The backups' names in the snapshot, newest first: the latest, then the older ones in turn.
std::vector<std::string> ChainNames()
{
    std::vector<std::string> names;
    for (const std::string& backup : ListBackupChain())
        names.push_back(OnDriveC(backup));
    return names;
}

// A list whose load leaves something out (what follows its zero byte), so that each save keeps
// it first; 20,000 bytes, of which the list shows one line.
const std::string ListWithAZero = std::string("Meier Anna\t0123\r\n\0", 18) + std::string(19982, 'x');
const std::string ListShown = ListFileOf({"Meier Anna\t0123"});

// A full chain of backups, each of its own bytes, beside that list.
void MakeListAndFullChain(const TempDrive& drive)
{
    WriteBytes(drive.HostPath(ListName), ListWithAZero);
    const std::vector<std::string> chain = ChainNames();
    for (std::size_t n = 0; n < chain.size(); ++n)
        WriteBytes(drive.HostPath(chain[n]), "backup " + std::to_string(n) + "\r\n");
}

// What the chain of backups is once one more backup of the list file has been made.
Tree AfterOneBackup(Tree tree)
{
    const std::vector<std::string> chain = ChainNames();
    for (std::size_t n = chain.size() - 1; n > 0; --n)
        tree[chain[n]] = tree[chain[n - 1]];
    tree[chain[0]] = tree[ListName];
    tree[ListName] = ListShown;
    return tree;
}

std::string CannotCreate(const std::string& dosPath)
{
    return std::string(typeid(EFCreateError).name()) + ": Cannot create file " + dosPath;
}

// Starts on the list as the program does and saves what it shows, the times given; says how
// each save ended, separated by "; ".
std::string StartAndSave(int saves)
{
    RemoveInterruptedSaves(ListFilePath);
    RemoveInterruptedBackups();
    TSavedList list;
    TStringList items;
    Outcome([&] {
        list.LoadAtStartUp(items);
        return std::string();
    });
    std::string report;
    for (int save = 0; save < saves; ++save) {
        report += (save > 0 ? "; " : "") + Outcome([&] {
                      list.Save(items);
                      return std::string("saved");
                  });
    }
    return report;
}

enum class BackupFault { ListUnreadable, DiskFull, FolderInTheChain };

struct FailedBackup {
    const char* Name;
    BackupFault Fault;
};

void PrintTo(const FailedBackup& backup, std::ostream* out)
{
    *out << backup.Name;
}

class FailedBackupTest : public testing::TestWithParam<FailedBackup> {};

} // namespace

// A backup that cannot be made moves and deletes nothing, however often it is tried: each save
// fails naming the backup, and every older backup and the list file are there as they were,
// byte for byte, with nothing beside them.
TEST_P(FailedBackupTest, MovesAndDeletesNothingHoweverOftenItIsTried)
{
    const FailedBackup& backup = GetParam();
    TempDrive drive;
    const std::string top = drive.HostPath("");
    std::optional<SmallDisk> disk;
    if (backup.Fault == BackupFault::DiskFull) {
        disk.emplace(top, "512k");
        ASSERT_EQ(disk->Error(), "") << "a small tmpfs needs root";
    }
    MakeListAndFullChain(drive);
    switch (backup.Fault) {
    case BackupFault::ListUnreadable:
        // Another user's list that this user may write but not read, in a folder open to all.
        ASSERT_EQ(chown(drive.HostPath(ListName).c_str(), ListOwner, ListGroup), 0) << "this needs root";
        ASSERT_EQ(chmod(drive.HostPath(ListName).c_str(), 0622), 0);
        ASSERT_EQ(chmod(top.c_str(), 0755), 0);
        ASSERT_EQ(chmod(drive.HostPath(ListFolderOnDrive()).c_str(), 0777), 0);
        break;
    case BackupFault::DiskFull:
        // Room for the new list file, one page, and one page of the copy of the list.
        disk->LeaveFree(2 * 4096);
        break;
    case BackupFault::FolderInTheChain:
        std::filesystem::remove(drive.HostPath(ChainNames()[5]));
        std::filesystem::create_directory(drive.HostPath(ChainNames()[5]));
        break;
    }
    const Tree before = Snapshot(top);

    const ChildEnd end = RunInChild(top, [&] {
        if (backup.Fault == BackupFault::ListUnreadable && !BecomeOtherUser({OtherUser}))
            return std::string("cannot change the user");
        return StartAndSave(3);
    });
    const std::string failed = CannotCreate(ListBackupPath());
    EXPECT_EQ(end.Report, failed + "; " + failed + "; " + failed);
    EXPECT_EQ(Snapshot(top), before);
}

INSTANTIATE_TEST_SUITE_P(Backups, FailedBackupTest,
                         testing::Values(FailedBackup{"AListItsUserMayNotRead", BackupFault::ListUnreadable},
                                         FailedBackup{"AFullDisk", BackupFault::DiskFull},
                                         FailedBackup{"AFolderInTheChain", BackupFault::FolderInTheChain}),
                         [](const testing::TestParamInfo<FailedBackup>& info) { return std::string(info.param.Name); });

namespace {

// The how-manieth rename of the save is cut short, and how: an I/O error, or a kill (0). With a
// full chain the backup's renames are the nine moves, from the eighth older one to the ninth on, and then the
// new backup's own.
class CutRotationTest : public testing::TestWithParam<std::tuple<int, int>> {};

} // namespace

// Wherever an error or a kill cuts the backup's steps short, every backup that the finished
// rotation keeps is under some name of the chain, and nothing else is left but what the next start
// removes; the next save then leaves the chain as one uninterrupted save does.
TEST_P(CutRotationTest, LosesNoBackupAndTheNextSaveFinishesTheRotation)
{
    const auto [rename, error] = GetParam();
    TempDrive drive;
    const std::string top = drive.HostPath("");
    MakeListAndFullChain(drive);
    const Tree before = Snapshot(top);

    const ChildEnd end = RunInChild(top, [rename, error] {
        ArmFault({SeamCall::Rename, rename, error});
        return StartAndSave(1);
    });
    if (error == 0)
        EXPECT_EQ(end.Signal, SIGKILL);
    else
        EXPECT_EQ(end.Report, CannotCreate(ListBackupPath()));

    const Tree after = Snapshot(top);
    EXPECT_EQ(after.at(ListName), ListWithAZero);
    const std::vector<std::string> chain = ChainNames();
    for (std::size_t n = 0; n + 1 < chain.size(); ++n) {
        const std::string& kept = before.at(chain[n]);
        EXPECT_TRUE(
            std::any_of(chain.begin(), chain.end(),
                        [&](const std::string& name) { return after.contains(name) && after.at(name) == kept; }))
            << "the backup in " << chain[n] << " is gone";
    }
    const std::regex temporary(SaveLeftoverPattern(ListFilePath) + "|" + SaveLeftoverPattern(ListBackupPath()));
    for (const auto& [name, bytes] : after) {
        const bool known = name == ListFolderOnDrive() || name == ListName || std::ranges::count(chain, name) > 0;
        EXPECT_TRUE(known || (error == 0 && std::regex_match(name, temporary))) << name << " is left";
    }

    EXPECT_EQ(RunInChild(top, [] { return StartAndSave(1); }).Report, "saved");
    EXPECT_EQ(Snapshot(top), AfterOneBackup(before));
}

INSTANTIATE_TEST_SUITE_P(Backups, CutRotationTest, testing::Combine(testing::Range(1, 11), testing::Values(EIO, 0)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return (std::get<1>(info.param) == 0 ? "KilledAtRename" : "EioAtRename") +
                                 std::to_string(std::get<0>(info.param));
                         });

namespace {

// What the window would say: each backup kept, in the order said.
class KeptBoxes {
public:
    void Kept(TKeptBecause because, const std::string& backup)
    {
        Said += "kept " + std::to_string(static_cast<int>(because)) + " as " + backup + "; ";
    }
    std::string Said;
};

// The list as the program loaded it, and its versions as another program appends to it: version
// n has n lines more.
const std::vector<std::string> Loaded = {"alpha", "beta"};
std::string Version(int n)
{
    std::string bytes = ListFileOf(Loaded);
    for (int line = 1; line <= n; ++line)
        bytes += "outside " + std::to_string(line) + "\r\n";
    return bytes;
}

struct ChangeDuringSave {
    const char* Name;
    bool ChangedBefore;                  // another program appended to the list before the save began
    SeamCall AppendsAt;                  // and appends again at these calls of the save
    std::vector<int> Nths;               // (the how-manieth, from 1)
    bool Saved;                          // else the save gives up on a file that keeps changing
    std::map<std::string, int> Versions; // the version under each name of the chain, and of the list
};

void PrintTo(const ChangeDuringSave& change, std::ostream* out)
{
    *out << change.Name;
}

class ChangeDuringSaveTest : public testing::TestWithParam<ChangeDuringSave> {};

} // namespace

// A change made while a save runs, up to its last look right before the rename, is kept as the
// newest backup and said once the save is over; a file that keeps changing fails the save after
// three rounds, with every version it went through on disk and the box before the error.
TEST_P(ChangeDuringSaveTest, KeepsEveryVersionOnDisk)
{
    const ChangeDuringSave& change = GetParam();
    TempDrive drive;
    const std::string top = drive.HostPath("");
    const std::string list = drive.HostPath(ListName);
    WriteBytes(list, Version(0));

    const ChildEnd end = RunInChild(top, [&] {
        TSavedList saved;
        KeptBoxes boxes;
        saved.SetOnBackupKept(TBackupKeptEvent::Bind<&KeptBoxes::Kept>(&boxes));
        TStringList items;
        saved.LoadAtStartUp(items);
        items.Add("delta");
        int appended = 0;
        const auto append = [&] {
            std::ofstream(list, std::ios::binary | std::ios::app) << "outside " << ++appended << "\r\n";
        };
        if (change.ChangedBefore)
            append();
        for (const int nth : change.Nths)
            ArmFault({change.AppendsAt, nth, 0, append});
        const std::string outcome = Outcome([&] {
            saved.Save(items);
            return std::string("saved");
        });
        return boxes.Said + outcome + (saved.AskWhetherToClose() ? "" : "; unsaved");
    });

    const std::string kept =
        "kept " + std::to_string(static_cast<int>(TKeptBecause::ChangedOutside)) + " as " + ListBackupPath() + "; ";
    EXPECT_EQ(end.Report, kept + (change.Saved ? "saved" : CannotCreate(ListFilePath) + "; unsaved"));
    Tree expected{{ListFolderOnDrive(), "<dir>"}, {ListName, ListFileOf({"alpha", "beta", "delta"})}};
    for (const auto& [name, version] : change.Versions)
        expected[name] = Version(version);
    EXPECT_EQ(Snapshot(top), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, ChangeDuringSaveTest,
    testing::Values(
        // The first sync is the new list file's, once it is written.
        ChangeDuringSave{"AfterTheNewFileIsWritten", false, SeamCall::Fsync, {1}, true, {{ListBackupOnDrive(), 1}}},
        // The first rename gives the backup of the first change its name; the version made then
        // replaces it, as the one save rotates the backups once.
        ChangeDuringSave{"WhileTheBackupIsMade", true, SeamCall::Rename, {1}, true, {{ListBackupOnDrive(), 2}}},
        // At each rename: the three rounds keep versions 1, 2 and 3 in turn, each as it was at the
        // round's copy and each in place of the one before; the version made at the third
        // round's rename, 4, stays in the list file.
        ChangeDuringSave{"AtEveryRename",
                         true,
                         SeamCall::Rename,
                         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                         false,
                         {{ListFileOnDrive(), 4}, {ListBackupOnDrive(), 3}}}),
    [](const testing::TestParamInfo<ChangeDuringSave>& info) { return std::string(info.param.Name); });

// A writer that never stops fails every save after its three rounds, and each such save moves the
// older backups on by one name only: two saves with a full chain drop the two oldest backups,
// and keep the other eight as the third to the tenth.
TEST(Backups, AWriterThatNeverStopsCostsOneOlderBackupPerSave)
{
    TempDrive drive;
    const std::string top = drive.HostPath("");
    MakeListAndFullChain(drive);
    const Tree before = Snapshot(top);
    const std::string list = drive.HostPath(ListName);

    const ChildEnd end = RunInChild(top, [&] {
        // Another program appends to the list at every rename of both saves.
        const auto append = [&] { std::ofstream(list, std::ios::binary | std::ios::app) << "more\r\n"; };
        for (int nth = 1; nth <= 100; ++nth)
            ArmFault({SeamCall::Rename, nth, 0, append});
        return StartAndSave(2);
    });

    const std::string failed = CannotCreate(ListFilePath);
    EXPECT_EQ(end.Report, failed + "; " + failed);
    const Tree after = Snapshot(top);
    const std::vector<std::string> chain = ChainNames();
    for (std::size_t n = 2; n < chain.size(); ++n)
        EXPECT_EQ(after.at(chain[n]), before.at(chain[n - 2])) << chain[n];
    // The newest two are the versions of the list that each save kept last.
    for (const std::string& name : {chain[0], chain[1]})
        EXPECT_EQ(after.at(name).substr(0, ListWithAZero.size()), ListWithAZero) << name;
    EXPECT_NE(after.at(chain[0]), after.at(chain[1]));
}

// The newest backup may be a symbolic link moved to the temporary name: it takes its place as a
// link. The older backups move on only up to the first free name, so a gap in the chain drops
// none of them.
TEST(Backups, TheNewestBackupTakesItsPlaceAsItIsAndAGapInTheChainDropsNone)
{
    TempDrive drive;
    const std::string top = drive.HostPath("");
    MakeListAndFullChain(drive);
    const std::vector<std::string> chain = ChainNames();
    std::filesystem::remove(drive.HostPath(chain[2]));
    const std::string temporary = ListFolderPath() + "\\." + NameOf(ListBackupPath()) + ".~save-0123456789ab";
    ASSERT_EQ(symlink("elsewhere", drive.HostPath(OnDriveC(temporary)).c_str()), 0) << std::strerror(errno);
    Tree expected = Snapshot(top);
    expected.erase(OnDriveC(temporary));
    expected[chain[2]] = expected[chain[1]];
    expected[chain[1]] = expected[chain[0]];
    expected[chain[0]] = "<link to elsewhere>";

    PlaceNewestBackup(temporary);
    EXPECT_EQ(Snapshot(top), expected);
}
