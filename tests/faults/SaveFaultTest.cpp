// What a save leaves on disk when the disk, the system or the process fails it, or when the
// list file is not what it seems. Each save runs in a child process (FaultSupport.h).

#include "app/ListBackups.h"
#include "app/ListFile.h"
#include "app/TSavedList.h"
#include "platform/errors/Exceptions.h"
#include "platform/files/FileSizeLimit.h"
#include "platform/files/TSaveFileStream.h"
#include "platform/lists/TStringList.h"
#include "tests/faults/FaultSeam.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <typeinfo>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

enum class Disk { Plain, Tmpfs, Small, ReadOnly };
enum class Ends { Saved, Failed, Killed };

struct SaveFault {
    const char* Name;
    Disk On = Disk::Plain;                             // Tmpfs and Small are private tmpfs file systems
    std::size_t FreeBytes = 0;                         // what is left free on a small disk
    bool OldFile = true;                               // the directory and the old file are there
    void (*Prepare)(const std::string& top) = nullptr; // makes what else the save finds
    std::function<void()> InChild = [] {};             // the fault, set in the child before it saves
    Ends End = Ends::Saved;
    const std::type_info* Error = nullptr;  // with Ends::Failed
    std::string NewFileAt = {};             // where the new file is in the end, when it is
    bool NewFileUnderTemporaryName = false; // left by a kill between naming it and renaming
};

void PrintTo(const SaveFault& fault, std::ostream* out)
{
    *out << fault.Name;
}

std::function<void()> Arm(SeamFault fault)
{
    return [fault] { ArmFault(fault); };
}

std::string Save(const std::vector<std::string>& texts)
{
    TStringList items;
    Fill(items, texts);
    WriteListFile(items, ListFilePath);
    return "saved";
}

// The list file is a symbolic link to a list in another folder.
void LinkToAList(const std::string& top)
{
    WriteBytes(top + "lists/real.dat", OldBytes);
    std::filesystem::create_directory(top + ListFolderOnDrive());
    ASSERT_EQ(symlink("../lists/real.dat", (top + ListFileOnDrive()).c_str()), 0) << std::strerror(errno);
}

// The list file is a symbolic link to a device node, made on the test's own tmpfs with a device
// number no driver of this machine has, so that nothing would happen even if it were opened.
void LinkToADeviceNode(const std::string& top)
{
    std::filesystem::create_directory(top + ListFolderOnDrive());
    ASSERT_EQ(mknod((top + "node").c_str(), S_IFCHR | 0600, makedev(60, 0)), 0) << std::strerror(errno);
    ASSERT_EQ(symlink("../node", (top + ListFileOnDrive()).c_str()), 0) << std::strerror(errno);
}

void MakeAFifo(const std::string& top)
{
    std::filesystem::create_directory(top + ListFolderOnDrive());
    ASSERT_EQ(mkfifo((top + ListFileOnDrive()).c_str(), 0600), 0) << std::strerror(errno);
}

class SaveFaultTest : public testing::TestWithParam<SaveFault> {};

} // namespace

// Whatever fails the save, the old file is as it was and nothing is left beside it (or, where
// the replacement came before the failure, the new file is there whole), and the error is the
// one for that failure. What a kill leaves under a temporary name goes at the next start.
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
    const std::string file = drive.HostPath(ListFileOnDrive());
    if (fault.OldFile)
        WriteBytes(file, OldBytes);
    if (fault.Prepare)
        fault.Prepare(top);
    if (fault.On == Disk::Small) {
        disk->LeaveFree(fault.FreeBytes);
        ASSERT_EQ(disk->FreeBytes(), fault.FreeBytes);
    }
    if (fault.On == Disk::ReadOnly) {
        ASSERT_TRUE(disk->MakeReadOnly()) << std::strerror(errno);
    }
    const std::vector<std::string> texts = NewTexts();
    Tree expected = Snapshot(top);
    if (!fault.NewFileAt.empty())
        expected[fault.NewFileAt] = ListFileOf(texts);

    const ChildEnd end = RunInChild(drive.HostPath(""), [&] {
        fault.InChild();
        return Outcome([&] { return Save(texts); });
    });

    switch (fault.End) {
    case Ends::Saved:
        EXPECT_EQ(end.Report, "saved");
        break;
    case Ends::Failed: {
        const bool create = *fault.Error == typeid(EFCreateError);
        EXPECT_EQ(end.Report,
                  std::string(fault.Error->name()) + ": " +
                      (create ? "Cannot create file " + std::string(ListFilePath) : "Stream write error"));
        break;
    }
    case Ends::Killed:
        EXPECT_EQ(end.Signal, SIGKILL);
        break;
    }
    Tree after = Snapshot(top);
    if (fault.NewFileUnderTemporaryName) {
        const auto leftover = std::find_if(after.begin(), after.end(), [](const auto& entry) {
            return std::regex_match(entry.first, std::regex(SaveLeftoverPattern(ListFilePath)));
        });
        ASSERT_NE(leftover, after.end()) << "no new file under a temporary name";
        EXPECT_TRUE(ListFileOf(texts).starts_with(leftover->second))
            << "the new file, whole or as far as it was written";
        after.erase(leftover);
        RemoveInterruptedSaves(ListFilePath);
        EXPECT_EQ(Snapshot(top), after) << "the next start removes what the kill left, and nothing else";
    }
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(
    ListFile, SaveFaultTest,
    testing::Values(
        SaveFault{.Name = "NoFault", .NewFileAt = ListFileOnDrive()},
        SaveFault{
            .Name = "NoOldFile",
            .OldFile = false,
            .Prepare = [](const std::string& top) { std::filesystem::create_directory(top + ListFolderOnDrive()); },
            .NewFileAt = ListFileOnDrive()},
        // The new file is made in the folder of the file the link leads to, which it replaces; the
        // link stays.
        SaveFault{.Name = "ThroughASymlink", .OldFile = false, .Prepare = LinkToAList, .NewFileAt = "lists/real.dat"},
        SaveFault{.Name = "ThroughASymlinkToADeviceNode",
                  .On = Disk::Tmpfs,
                  .OldFile = false,
                  .Prepare = LinkToADeviceNode,
                  .End = Ends::Failed,
                  .Error = &typeid(EFCreateError)},
        SaveFault{.Name = "OntoAFifo",
                  .OldFile = false,
                  .Prepare = MakeAFifo,
                  .End = Ends::Failed,
                  .Error = &typeid(EFCreateError)},
        // A file system without unnamed files: the new file is named from the start.
        SaveFault{.Name = "WithoutUnnamedFiles",
                  .InChild = Arm({SeamCall::Open, 1, EOPNOTSUPP}),
                  .NewFileAt = ListFileOnDrive()},
        SaveFault{.Name = "KilledDuringTheWriteWithoutUnnamedFiles",
                  .InChild =
                      [] {
                          ArmFault({SeamCall::Open, 1, EOPNOTSUPP});
                          ArmFault({SeamCall::Write, 2});
                      },
                  .End = Ends::Killed,
                  .NewFileUnderTemporaryName = true},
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
                          MakeFileSizeLimitAnError(); // as the program does at start-up
                          const rlimit limit{6000, 6000};
                          setrlimit(RLIMIT_FSIZE, &limit);
                      },
                  .End = Ends::Failed,
                  .Error = &typeid(EWriteError)},
        SaveFault{.Name = "EioOnFsyncOfTheFile",
                  .InChild = Arm({SeamCall::Fsync, 1, EIO}),
                  .End = Ends::Failed,
                  .Error = &typeid(EWriteError)},
        // The new file has its name by then: the save is done, though the name may not last.
        SaveFault{.Name = "EioOnFsyncOfTheDirectory",
                  .InChild = Arm({SeamCall::Fsync, 2, EIO}),
                  .NewFileAt = ListFileOnDrive()},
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

// Through a symbolic link the rename happens in the folder of the file the link leads to: that
// folder is the one synced, so that the new name survives a crash.
TEST(ListFile, SaveThroughASymlinkSyncsTheFolderOfTheRename)
{
    TempDrive drive;
    LinkToAList(drive.HostPath(""));
    TStringList items;
    Fill(items, NewTexts());
    WatchDirectory(drive.HostPath(""));
    WriteListFile(items, ListFilePath);
    const std::vector<std::string> syncs = WatchedSyncs();
    StopWatching();
    ASSERT_FALSE(syncs.empty());
    char* lists = realpath(drive.HostPath("lists").c_str(), nullptr);
    EXPECT_EQ(syncs.back(), lists);
    std::free(lists);
    EXPECT_EQ(ReadBytes(drive.HostPath("lists/real.dat")), ListFileOf(NewTexts()));
}

namespace {

struct OwnedSave {
    const char* Name;
    unsigned Mode;                  // the list's permission bits
    bool ByRoot;                    // else by OtherUser, in Groups
    std::vector<gid_t> Groups = {}; // the saver's supplementary groups
    bool Backup = false;            // the file made is the backup (KeepBackup), else the list
    uid_t Owner = ListOwner;        // the new file's
    gid_t Group = ListGroup;
    unsigned NewMode = Mode;
};

void PrintTo(const OwnedSave& save, std::ostream* out)
{
    *out << save.Name;
}

class OwnedSaveTest : public testing::TestWithParam<OwnedSave> {};

} // namespace

// A save gives the new file the old one's owner and group as far as the saver may: root always,
// anyone the group they belong to. A saver who may not keep the group gives the group only what
// others had; the file is then the saver's.
TEST_P(OwnedSaveTest, KeepsTheOwnerAndGroupWhereTheSaverMay)
{
    const OwnedSave& save = GetParam();
    if (geteuid() != 0)
        GTEST_SKIP() << "files of other owners need root";
    TempDrive drive;
    const std::string file = drive.HostPath(ListFileOnDrive());
    WriteBytes(file, OldBytes);
    ASSERT_EQ(chown(file.c_str(), ListOwner, ListGroup), 0);
    ASSERT_EQ(chmod(file.c_str(), save.Mode), 0);
    // The other user may reach the folder and make files in it.
    ASSERT_EQ(chmod(drive.HostPath("").c_str(), 0755), 0);
    ASSERT_EQ(chmod(drive.HostPath(ListFolderOnDrive()).c_str(), 0777), 0);

    const ChildEnd end = RunInChild(drive.HostPath(""), [&] {
        if (!save.ByRoot && !BecomeOtherUser(save.Groups))
            return std::string("cannot change the user");
        return Outcome([&] {
            if (save.Backup) {
                KeepBackup();
                return std::string("kept");
            }
            return Save(NewTexts());
        });
    });
    ASSERT_EQ(end.Report, save.Backup ? "kept" : "saved");
    struct stat made {};
    ASSERT_EQ(stat(drive.HostPath(save.Backup ? ListBackupOnDrive() : ListFileOnDrive()).c_str(), &made), 0);
    EXPECT_EQ(made.st_uid, save.Owner);
    EXPECT_EQ(made.st_gid, save.Group);
    EXPECT_EQ(made.st_mode & 07777, save.NewMode);
}

INSTANTIATE_TEST_SUITE_P(ListFile, OwnedSaveTest,
                         testing::Values(OwnedSave{.Name = "RootSavesAnotherUsersList", .Mode = 0640, .ByRoot = true},
                                         OwnedSave{.Name = "RootKeepsAnotherUsersListAsTheBackup",
                                                   .Mode = 0640,
                                                   .ByRoot = true,
                                                   .Backup = true},
                                         OwnedSave{.Name = "AMemberOfTheGroupSavesASharedList",
                                                   .Mode = 0660,
                                                   .ByRoot = false,
                                                   .Groups = {OtherUser, ListGroup},
                                                   .Owner = OtherUser},
                                         OwnedSave{.Name = "AMemberOfTheGroupKeepsTheBackup",
                                                   .Mode = 0660,
                                                   .ByRoot = false,
                                                   .Groups = {OtherUser, ListGroup},
                                                   .Backup = true,
                                                   .Owner = OtherUser},
                                         // Others may write the list, the group only read it: without the group the
                                         // group's bits become the others'.
                                         OwnedSave{.Name = "ASaverOutsideTheGroup",
                                                   .Mode = 0646,
                                                   .ByRoot = false,
                                                   .Groups = {OtherUser},
                                                   .Owner = OtherUser,
                                                   .Group = OtherUser,
                                                   .NewMode = 0666}),
                         [](const testing::TestParamInfo<OwnedSave>& info) { return std::string(info.param.Name); });

// On a file system without unnamed files the new backup has a name from its start: it is made
// private, for this process's user alone, and has the list's bits before its first byte.
TEST(ListFile, ANewBackupIsPrivateFromItsStartWithoutUnnamedFiles)
{
    TempDrive drive;
    WriteBytes(drive.HostPath(ListFileOnDrive()), OldBytes);
    ASSERT_EQ(chmod(drive.HostPath(ListFileOnDrive()).c_str(), 0640), 0);
    const ChildEnd end = RunInChild(drive.HostPath(""), [] {
        // The backup's unnamed file is the first file created.
        ArmFault({SeamCall::Open, 2, EOPNOTSUPP});
        std::string report = Outcome([] {
            KeepBackup();
            return std::string("kept");
        });
        const std::regex leftover(SaveLeftoverPattern(ListBackupPath()));
        for (const SeamCreation& creation : WatchedCreations()) {
            const std::string name = creation.Path.substr(creation.Path.rfind('/') + 1);
            report += " " + (std::regex_match(ListFolderOnDrive() + "/" + name, leftover) ? "named" : name) + ":" +
                std::to_string(creation.Mode);
        }
        return report;
    });
    EXPECT_EQ(end.Report,
              "kept " + NameOf(ListFolderPath()) + ":" + std::to_string(0600) + " named:" + std::to_string(0600))
        << "the unnamed file refused, then a named one, both private";
    struct stat made {};
    ASSERT_EQ(stat(drive.HostPath(ListBackupOnDrive()).c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(drive.HostPath(ListBackupOnDrive())), OldBytes);
}

// A save whose folder sync fails after the rename is done: the list is in place, standard error
// says that a power cut may still undo it, and the next save takes the file for the program's
// own, keeping no backup of it.
TEST(SavedList, AFolderSyncThatFailsAfterTheRenameLeavesTheSaveDone)
{
    TempDrive drive;
    const std::string top = drive.HostPath("");
    WriteBytes(drive.HostPath(ListFileOnDrive()), OldBytes);
    const ChildEnd end = RunInChild(top, [&] {
        TSavedList list;
        TStringList items;
        list.LoadAtStartUp(items);
        ArmFault({SeamCall::Fsync, 2, EIO});
        items.Add("Neumann Olga\t8910");
        testing::internal::CaptureStderr();
        const std::string first = Outcome([&] {
            list.Save(items);
            return std::string("saved");
        });
        const std::string said = testing::internal::GetCapturedStderr();
        items.Add("Schulz Ute\t1112");
        const std::string second = Outcome([&] {
            list.Save(items);
            return std::string("saved");
        });
        return first + (list.LastSaveFailed() ? " unsaved" : "") + ", " + second + " | " + said;
    });
    EXPECT_EQ(end.Report,
              "saved, saved | phonelist: " + std::string(ListFilePath) +
                  " is saved, but its folder could not be synced (Input/output error), so a power cut may still "
                  "undo the save\n");
    EXPECT_EQ(ReadBytes(drive.HostPath(ListFileOnDrive())),
              OldBytes + ListFileOf({"Neumann Olga\t8910", "Schulz Ute\t1112"}));
    EXPECT_FALSE(std::filesystem::exists(drive.HostPath(ListBackupOnDrive())));
}
