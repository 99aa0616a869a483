// A list in a folder that a group shares: another member who puts a symbolic link in the list's
// place gets nothing of the owner's files, and the owner's own links still work. The owner and
// the other member are forked children switched to numeric ids of their own.

#include "app/ListFile.h"
#include "app/TListLock.h"
#include "app/TSavedList.h"
#include "platform/errors/Exceptions.h"
#include "platform/lists/TStringList.h"
#include "tests/faults/FaultSupport.h"
#include "tests/support/ItemContents.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/ReadToEnd.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The group that shares the folder is the list's group; its members are the list's owner and
// another user (FaultSupport.h).

// What the owner keeps in a home of her own, which no one else may search.
const std::string PrivateLine = "the owner's own lines";
const std::string Private = PrivateLine + "\r\n";
const std::string OldList = ListFileOf({"Meier Anna\t0123", "Weber Paul\t4567"});
const std::string NewEntry = "Neumann Olga\t8910";

constexpr QDir::Filters EveryEntry = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The names in a host folder, in one line.
std::string Names(const std::string& hostFolder)
{
    return QDir(QString::fromStdString(hostFolder)).entryList(EveryEntry).join(' ').toStdString();
}

// The names in the host folder under which this process reads the owner's private lines,
// whatever a name is or leads to: "nothing" when there are none.
std::string PrivateLinesShownIn(const std::string& hostFolder)
{
    std::string shown;
    for (const QString& name : QDir(QString::fromStdString(hostFolder)).entryList(EveryEntry)) {
        const std::optional<std::string> bytes = ReadBytes(hostFolder + "/" + name.toStdString());
        if (bytes && bytes->find(PrivateLine) != std::string::npos)
            shown += name.toStdString() + " ";
    }
    return shown.empty() ? std::string("nothing") : shown;
}

// Becomes the user, a member of the list's group; false when it cannot.
bool Become(uid_t user)
{
    return BecomeUser(user, {ListGroup});
}

// The folders of the shared list: the drive's top open to all, the list's folder the group's
// (root's, or the folder owner's given, group-writable, set-group-ID), the list the owner's with
// mode 0664, and the owner's home 0700 with a file of mode 0644 in it.
class SharedFolder {
public:
    explicit SharedFolder(uid_t folderOwner = 0)
    {
        chmod(HostPath("").c_str(), 0755);
        std::filesystem::create_directories(HostPath(ListFolderOnDrive()));
        chown(HostPath(ListFolderOnDrive()).c_str(), folderOwner, ListGroup);
        chmod(HostPath(ListFolderOnDrive()).c_str(), 02775);
        Own(HostPath(ListFileOnDrive()), OldList, 0664);
        std::filesystem::create_directories(HostPath("home"));
        chown(HostPath("home").c_str(), ListOwner, ListOwner);
        chmod(HostPath("home").c_str(), 0700);
        Own(HostPath("home/private"), Private, 0644);
    }
    std::string HostPath(const std::string& relative) const { return FDrive.HostPath(relative); }

    // What the member can read of the owner's private lines, going through every name in the
    // shared folder (and whatever a link there leads to): "nothing", or the names that show it.
    std::string PrivateLinesTheMemberReads() const
    {
        const std::string folder = HostPath(ListFolderOnDrive());
        return RunInChild(folder,
                          [&] {
                              return Become(OtherUser) ? PrivateLinesShownIn(folder)
                                                       : std::string("cannot change the user");
                          })
            .Report;
    }

private:
    static void Own(const std::string& hostPath, const std::string& bytes, mode_t mode)
    {
        WriteBytes(hostPath, bytes);
        chown(hostPath.c_str(), ListOwner, ListGroup);
        chmod(hostPath.c_str(), mode);
    }

    TempDrive FDrive;
};

// The member puts a link to the owner's private file in the list's place, as the member.
void PlantLink(const SharedFolder& folder)
{
    const std::string list = folder.HostPath(ListFileOnDrive());
    const std::string target = folder.HostPath("home/private");
    const std::string report =
        RunInChild(folder.HostPath(ListFolderOnDrive()), [&] {
            if (!Become(OtherUser))
                return std::string("cannot change the user");
            const std::string planted = list + ".planted";
            return symlink(target.c_str(), planted.c_str()) == 0 && rename(planted.c_str(), list.c_str()) == 0
                ? std::string("planted")
                : std::string(std::strerror(errno));
        }).Report;
    ASSERT_EQ(report, "planted");
}

// The owner's window as far as the list goes: the list box's items and the list file with its
// lock, and why it kept a backup.
struct OwnersWindow {
    TStringList Items;
    TSavedList List;
    std::string Kept = "none";

    OwnersWindow() { List.SetOnBackupKept(TBackupKeptEvent::Bind<&OwnersWindow::BackupKept>(this)); }
    void BackupKept(TKeptBecause because, const std::string&)
    {
        Kept = because == TKeptBecause::LoadFailed    ? "load failed"
            : because == TKeptBecause::ChangedOutside ? "changed outside"
                                                      : "left out";
    }
};

// Runs the owner's part in a child that is the owner: before, then (once the parent has run
// between) after; returns what both said, and what went to standard error.
std::string AsOwner(const std::function<std::string(OwnersWindow&)>& before, const std::function<void()>& between,
                    const std::function<std::string(OwnersWindow&)>& after)
{
    int toParent[2];
    int toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(toParent[0]);
        close(toChild[1]);
        std::string report;
        if (!Become(ListOwner)) {
            report = "cannot change the user";
        } else {
            testing::internal::CaptureStderr();
            OwnersWindow window;
            const TListLock lock;
            report = Outcome([&] { return before(window); });
            (void)!write(toParent[1], "", 1);
            char go = 0;
            (void)!read(toChild[0], &go, 1);
            report += " | " + Outcome([&] { return after(window); });
            report += " | " + testing::internal::GetCapturedStderr();
        }
        (void)!write(toParent[1], report.data(), report.size());
        _exit(0);
    }
    close(toParent[1]);
    close(toChild[0]);
    char ready = 0;
    if (read(toParent[0], &ready, 1) == 1)
        between();
    close(toChild[1]);
    const std::string report = ReadToEnd(toParent[0]);
    waitpid(child, nullptr, 0);
    return report;
}

std::string LoadAtStartUp(OwnersWindow& window)
{
    window.List.LoadAtStartUp(window.Items);
    return "loaded";
}

struct Swap {
    const char* Name;
    bool AtStart;   // the link is there before the owner's program starts
    bool LoadAfter; // the owner loads the list after the link is there, before the add
    const char* Kept;
    uid_t FolderOwner = 0; // the shared folder's owner: root, or the member who plants the link
};

void PrintTo(const Swap& swap, std::ostream* out)
{
    *out << swap.Name;
}

class LinkSwapTest : public testing::TestWithParam<Swap> {};

} // namespace

// The member's link is never followed: the owner's load fails on it, and her next add keeps the
// link itself as the backup and saves the list as a file of hers in its place, with the list's
// mode and group as she last read it. Her private file is as it was, and nothing of it shows in
// the shared folder.
TEST_P(LinkSwapTest, GivesTheOtherMemberNothingOfTheOwnersFiles)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "other users need root";
    const Swap& swap = GetParam();
    const SharedFolder folder(swap.FolderOwner);
    if (swap.AtStart)
        PlantLink(folder);
    const std::string list = ListFilePath;
    const std::string report = AsOwner(
        LoadAtStartUp,
        [&] {
            if (!swap.AtStart)
                PlantLink(folder);
        },
        [&](OwnersWindow& window) {
            std::string said;
            if (swap.LoadAfter)
                said = Outcome([&] {
                           window.List.Load(window.Items);
                           return std::string("loaded");
                       }) +
                    ", ";
            window.Items.Add(NewEntry);
            window.List.Save(window.Items);
            return said + "saved, kept: " + window.Kept;
        });

    const std::string failedLoad = "11EFOpenError: Cannot open file " + list;
    const std::string saved = std::string("saved, kept: ") + swap.Kept;
    const std::string said = swap.AtStart ? failedLoad + " | " + saved
        : swap.LoadAfter                  ? "loaded | " + failedLoad + ", " + saved
                                          : "loaded | " + saved;
    const std::size_t stderrStart = report.rfind(" | ") + 3;
    EXPECT_EQ(report.substr(0, stderrStart), said + " | ");
    // One line on standard error for each load that met the link, and none without.
    const std::string notRead = "phonelist: " + list + " is not read: the symbolic link " +
        folder.HostPath(ListFileOnDrive()) + " belongs to user " + std::to_string(OtherUser) + ", ";
    const std::string errors = report.substr(stderrStart);
    if (swap.AtStart || swap.LoadAfter) {
        EXPECT_EQ(errors.substr(0, notRead.size()), notRead);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.back(), '\n');
    } else {
        EXPECT_EQ(errors, "");
    }

    EXPECT_EQ(ReadBytes(folder.HostPath("home/private")), Private);
    EXPECT_EQ(Names(folder.HostPath("home")), "private");
    char target[PATH_MAX] = {};
    EXPECT_GT(readlink(folder.HostPath(ListBackupOnDrive()).c_str(), target, sizeof target - 1), 0)
        << "the link is the backup";
    EXPECT_EQ(target, folder.HostPath("home/private"));
    struct stat onDisk {};
    ASSERT_EQ(lstat(folder.HostPath(ListFileOnDrive()).c_str(), &onDisk), 0);
    EXPECT_TRUE(S_ISREG(onDisk.st_mode));
    EXPECT_EQ(onDisk.st_uid, ListOwner);
    // With the list's mode and group as the program read it; one it never read is private.
    if (swap.AtStart) {
        EXPECT_EQ(onDisk.st_mode & 07777, 0600u);
    } else {
        EXPECT_EQ(onDisk.st_gid, ListGroup);
        EXPECT_EQ(onDisk.st_mode & 07777, 0664u);
    }
    const std::string savedList = swap.AtStart ? ListFileOf({NewEntry}) : OldList + NewEntry + "\r\n";
    EXPECT_EQ(ReadBytes(folder.HostPath(ListFileOnDrive())), savedList);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.HostPath(ListLockOnDrive())));
    EXPECT_EQ(folder.PrivateLinesTheMemberReads(), "nothing");
}

INSTANTIATE_TEST_SUITE_P(
    SharedFolder, LinkSwapTest,
    testing::Values(Swap{"TheLinkIsThereAtTheStart", true, false, "load failed"},
                    Swap{"TheLinkIsThereAtALoad", false, true, "load failed"},
                    Swap{"TheLinkAppearsWhileTheWindowIsOpen", false, false, "changed outside"},
                    // The folder is the member's own, but the group writes
                    // it too.
                    Swap{"TheFolderOwnersLinkIsThereAtTheStart", true, false, "load failed", OtherUser},
                    Swap{"TheFolderOwnersLinkAppearsWhileTheWindowIsOpen", false, false, "changed outside", OtherUser}),
    [](const testing::TestParamInfo<Swap>& info) { return info.param.Name; });

// The owner's own link in the shared folder leads to her list: the list is read and saved there,
// and the link stays. A version of it changed outside is kept in the shared folder for her eyes
// alone.
TEST(SharedFolder, TheOwnersOwnLinkIsFollowedAndItsBackupIsPrivate)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "other users need root";
    const SharedFolder folder;
    const std::string list = folder.HostPath(ListFileOnDrive());
    const std::string privateList = folder.HostPath("home/private");
    std::filesystem::remove(list);
    ASSERT_EQ(symlink(privateList.c_str(), list.c_str()), 0);
    ASSERT_EQ(lchown(list.c_str(), ListOwner, ListOwner), 0);

    const std::string report = AsOwner(
        LoadAtStartUp, [] {},
        [&](OwnersWindow& window) {
            WriteBytes(privateList, Private + "appended outside\r\n");
            window.Items.Add(NewEntry);
            window.List.Save(window.Items);
            return "saved, kept: " + window.Kept + ", items " + std::to_string(window.Items.Count());
        });

    EXPECT_EQ(report, "loaded | saved, kept: changed outside, items 2 | ");
    EXPECT_EQ(ReadBytes(privateList), ListFileOf({PrivateLine, NewEntry}));
    EXPECT_TRUE(std::filesystem::is_symlink(list));
    struct stat backup {};
    ASSERT_EQ(lstat(folder.HostPath(ListBackupOnDrive()).c_str(), &backup), 0);
    EXPECT_TRUE(S_ISREG(backup.st_mode));
    EXPECT_EQ(backup.st_uid, ListOwner);
    EXPECT_EQ(backup.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadBytes(folder.HostPath(ListBackupOnDrive())), Private + "appended outside\r\n");
    EXPECT_EQ(folder.PrivateLinesTheMemberReads(), "nothing");
}

// The member moves the owner's folder aside and puts a link to a folder of the member's own in
// its place, while the owner's window is open: the owner's add fails and writes nothing there,
// her load fails and leaves her list on screen, and her list is whole where the member moved it.
TEST(SharedFolder, AFolderSwappedWhileTheWindowIsOpenIsNeverWritten)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "other users need root";
    const SharedFolder folder;
    // The drive's top is the group's, the owner's folder and list hers alone, and the member
    // has a folder anyone may write.
    chown(folder.HostPath("").c_str(), 0, ListGroup);
    chmod(folder.HostPath("").c_str(), 02775);
    chown(folder.HostPath(ListFolderOnDrive()).c_str(), ListOwner, ListGroup);
    chmod(folder.HostPath(ListFolderOnDrive()).c_str(), 0700);
    chmod(folder.HostPath(ListFileOnDrive()).c_str(), 0600);
    std::filesystem::create_directories(folder.HostPath("member/trap"));
    chown(folder.HostPath("member/trap").c_str(), OtherUser, OtherUser);
    chmod(folder.HostPath("member/trap").c_str(), 01777);
    const std::string listFolder = folder.HostPath(ListFolderOnDrive());
    const std::string aside = folder.HostPath(".aside");

    const std::string report = AsOwner(
        LoadAtStartUp,
        [&] {
            const std::string done =
                RunInChild(folder.HostPath(""), [&] {
                    if (!Become(OtherUser))
                        return std::string("cannot change the user");
                    return rename(listFolder.c_str(), aside.c_str()) == 0 &&
                            symlink(folder.HostPath("member/trap").c_str(), listFolder.c_str()) == 0
                        ? std::string("swapped")
                        : std::string(std::strerror(errno));
                }).Report;
            EXPECT_EQ(done, "swapped");
        },
        [&](OwnersWindow& window) {
            window.Items.Add(NewEntry);
            const std::string add = Outcome([&] {
                window.List.Save(window.Items);
                return std::string("saved");
            });
            const std::string load = Outcome([&] {
                window.List.Load(window.Items);
                return std::string("loaded");
            });
            return add + ", " + load + ", items " + std::to_string(window.Items.Count()) + ", kept: " + window.Kept +
                (window.List.LastSaveFailed() ? ", unsaved" : "");
        });

    EXPECT_EQ(report,
              "loaded | 13EFCreateError: Cannot create file " + std::string(ListFilePath) +
                  ", 11EFOpenError: Cannot open file " + ListFilePath + ", items 3, kept: none, unsaved | ");
    EXPECT_TRUE(std::filesystem::is_empty(folder.HostPath("member/trap")));
    EXPECT_EQ(ReadBytes(aside + "/" + std::filesystem::path(ListFileOnDrive()).filename().string()), OldList);
}
