// One list, one program: the lock a program takes on its list at start-up, and what it clears
// away while holding it. The lock is the kernel's, on the lock file beside the list.

#include "app/TListLock.h"

#include "app/ListBackups.h"
#include "app/ListFile.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ReadToEnd.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/WaitingChild.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString OpenElsewhere =
    QString::fromStdString(std::string(ListFilePath) + " is already open in another phone list window.");
const std::string NotLocked =
    "phonelist: " + std::string(ListFilePath) + " is not locked against other phone list windows: ";
const std::string OwnLockOnly =
    "phonelist: " + std::string(ListFilePath) + " is locked against this user's other phone list windows only: ";

// The list's owner and the group that shares its folder with another user, OtherUser.
constexpr uid_t ListOwner = 4321;
constexpr gid_t Team = 4322;

// The program with a runtime folder of the user's own, as a desktop session gives one.
class ListLock : public ProgramTest {
public:
    ListLock() { FEnvironment.Set("XDG_RUNTIME_DIR", QFile::encodeName(FRuntime.path()).constData()); }

    std::string LockFileHostPath() const { return FDrive.HostPath(ListLockOnDrive()); }

    QTemporaryDir FRuntime;
    ScopedEnvironment FEnvironment;
};

// Runs work in a child process and returns its exit code, or -1 when it did not exit.
int InChild(const std::function<int()>& work)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(work());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Becomes the list's owner, in the group that shares the folder, with the runtime folder given;
// false when it cannot.
bool BecomeListOwner(const std::string& runtime)
{
    const gid_t group = Team;
    return setgroups(1, &group) == 0 && setresgid(Team, Team, Team) == 0 &&
        setresuid(ListOwner, ListOwner, ListOwner) == 0 && setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1) == 0;
}

// Runs work in a child that has become the list's owner (BecomeListOwner), and returns what it
// returned.
std::string AsListOwner(const std::string& runtime, const std::function<std::string()>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::string report = BecomeListOwner(runtime) ? work() : "cannot become the list's owner";
        (void)!write(channel[1], report.data(), report.size());
        _exit(0);
    }
    close(channel[1]);
    const std::string report = ReadToEnd(channel[0]);
    waitpid(child, nullptr, 0);
    return report;
}

// A start's lock as a line: which state, and which lock file.
std::string Started(const TListLock& lock)
{
    const std::optional<TFileId> file = lock.LockFile();
    const std::string which = file ? " " + std::to_string(file->Device) + ":" + std::to_string(file->Inode) : "";
    return (lock.Held() ? "held" : lock.HeldElsewhere() ? "held elsewhere" : "unlocked") + which;
}

std::string StartedAt(const std::string& hostPath)
{
    struct stat status {};
    if (stat(hostPath.c_str(), &status) != 0)
        return "no such file";
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

} // namespace

// A second program on the list is refused with the standard error box and touches nothing; the
// first one saves on. Both find the same lock file, beside the list, which stays.
TEST_F(ListLock, ASecondProgramOnTheListIsRefusedAndTheFirstSavesOn)
{
    WriteListFileBytes(ListFileOf({"Zed 1"}));
    TListLock first;
    ASSERT_TRUE(OpenListAlone(first));
    ASSERT_TRUE(first.Held());
    EXPECT_TRUE(FBoxes.empty());
    struct stat lockFile {};
    ASSERT_EQ(stat(LockFileHostPath().c_str(), &lockFile), 0);
    EXPECT_EQ(first.LockFile(), (TFileId{lockFile.st_dev, lockFile.st_ino}));

    {
        TListLock second;
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.HeldElsewhere());
        EXPECT_EQ(second.LockFile(), first.LockFile());
        EXPECT_FALSE(OpenListAlone(second));
    }
    ASSERT_EQ(BoxTexts(), std::vector<QString>{OpenElsewhere});
    EXPECT_EQ(FBoxes.front().Icon, QMessageBox::Critical);
    EXPECT_EQ(FBoxes.front().Caption, "phonelist");
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Zed 1"}));

    EXPECT_TRUE(first.Held()) << "the second program's going does not let go of the first one's lock";
    Start();
    TypeIntoEntry("from the first");
    Click(FForm->Button3);
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Zed 1", "from the first"}));
    EXPECT_TRUE(std::filesystem::is_regular_file(LockFileHostPath()));
}

// Another process holds the lock while it runs; once it is killed, the lock has gone with it.
TEST_F(ListLock, TheLockGoesWithAKilledProgram)
{
    std::optional<TListLock> held;
    WaitingChild child([&] {
        held.emplace();
        return held->Held() ? 'y' : 'n';
    });
    ASSERT_EQ(child.Answer(), 'y');
    EXPECT_TRUE(TListLock().HeldElsewhere());

    child.Kill();
    ASSERT_TRUE(std::filesystem::exists(LockFileHostPath())) << "the killed program's lock file is still there";
    EXPECT_TRUE(TListLock().Held());
}

// Every name of the list meets one lock: a drive named through a symbolic link, and a list file
// that is a symbolic link to another folder, whose lock file is beside the file it leads to.
TEST_F(ListLock, OtherNamesOfOneListMeetTheSameLock)
{
    TListLock first;
    ASSERT_TRUE(first.Held());
    QTemporaryDir elsewhere;
    const QString link = elsewhere.filePath("drive-link");
    ASSERT_TRUE(QFile::link(QString::fromStdString(FDrive.HostPath("")), link));
    {
        std::filesystem::create_directory(FDrive.HostPath("sub"));
        const ScopedDriveMapping other('C', link + "/sub/..");
        EXPECT_TRUE(TListLock().HeldElsewhere());
    }

    // The list is a link to a file in another folder of a second drive C:, and that folder's
    // lock is held: the lock is the one beside the file the link leads to.
    TempDrive second;
    WriteBytes(second.HostPath("lists/real.dat"), ListFileOf({"Zed 1"}));
    std::filesystem::create_directory(second.HostPath(ListFolderOnDrive()));
    ASSERT_EQ(symlink("../lists/real.dat", second.HostPath(ListFileOnDrive()).c_str()), 0);
    TListLock onTheLink;
    ASSERT_TRUE(onTheLink.Held());
    EXPECT_TRUE(std::filesystem::is_regular_file(second.HostPath("lists/.real.dat.lock")));
    EXPECT_FALSE(std::filesystem::exists(second.HostPath(ListLockOnDrive())));
}

// A bind mount of the drive is one more way to the same file, and meets the same lock. In a child
// process with a mount namespace of its own.
TEST_F(ListLock, ABindMountOfTheDriveMeetsTheSameLock)
{
    TListLock first;
    ASSERT_TRUE(first.Held());
    QTemporaryDir mountPoint;
    const QByteArray target = QFile::encodeName(mountPoint.path());
    const std::string drive = FDrive.HostPath("");
    const int code = InChild([&] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(drive.c_str(), target.constData(), nullptr, MS_BIND, nullptr) != 0)
            return 2;
        const ScopedDriveMapping bound('C', mountPoint.path());
        return TListLock().HeldElsewhere() ? 0 : 1;
    });
    if (code == 2)
        GTEST_SKIP() << "cannot bind-mount here; this needs root";
    EXPECT_EQ(code, 0) << "the bind mount gave the list a second lock";
}

// The lock file opens only for those who may write the list: read and write for each of owner,
// group and others where the list gives write. A lock file is made so, and one already there of
// the user's own is set so, whatever mode it had; without a list, one made is 0600 and one there
// is left as it is.
TEST_F(ListLock, TheLockFileOpensOnlyForThoseWhoMayWriteTheList)
{
    struct Case {
        const char* Name;
        std::optional<mode_t> List;     // none: no list yet
        std::optional<mode_t> LockFile; // an old lock file's mode; none: no lock file yet
        mode_t Made;
    };
    const Case cases[] = {
        {"a first start", std::nullopt, std::nullopt, 0600},
        {"a 0644 list", 0644, std::nullopt, 0600},
        {"a 0664 list", 0664, std::nullopt, 0660},
        {"a 0646 list", 0646, std::nullopt, 0606},
        {"a 0644 list, the lock file 0644", 0644, 0644, 0600},
        {"a 0664 list, the lock file 0666", 0664, 0666, 0660},
        {"a 0644 list, the lock file 0660", 0644, 0660, 0600},
        {"no list, the lock file 0644", std::nullopt, 0644, 0644},
    };
    for (const Case& start : cases) {
        SCOPED_TRACE(start.Name);
        std::filesystem::remove(ListFileHostPath());
        std::filesystem::remove(LockFileHostPath());
        if (start.List) {
            WriteListFileBytes(ListFileOf({"Zed 1"}));
            ASSERT_EQ(chmod(ListFileHostPath().c_str(), *start.List), 0);
        }
        if (start.LockFile) {
            WriteBytes(LockFileHostPath(), "");
            ASSERT_EQ(chmod(LockFileHostPath().c_str(), *start.LockFile), 0);
        }
        const TListLock lock;
        ASSERT_TRUE(lock.Held());
        struct stat lockFile {};
        ASSERT_EQ(stat(LockFileHostPath().c_str(), &lockFile), 0);
        EXPECT_EQ(lockFile.st_mode & 07777, start.Made);
    }
}

// A lock file made now has the list's owner and group, so that whoever may save the list may
// lock it. Giving it another owner needs root.
TEST_F(ListLock, ANewLockFileHasTheListsOwnerAndGroup)
{
    WriteListFileBytes(ListFileOf({"Zed 1"}));
    ASSERT_EQ(chmod(ListFileHostPath().c_str(), 0660), 0);
    if (geteuid() != 0)
        GTEST_SKIP() << "giving the list another owner needs root";
    ASSERT_EQ(chown(ListFileHostPath().c_str(), 4321, 4322), 0);
    TListLock lock;
    ASSERT_TRUE(lock.Held());
    struct stat lockFile {};
    ASSERT_EQ(stat(LockFileHostPath().c_str(), &lockFile), 0);
    EXPECT_EQ(lockFile.st_mode & 07777, 0660u);
    EXPECT_EQ(lockFile.st_uid, 4321u);
    EXPECT_EQ(lockFile.st_gid, 4322u);
}

// Another user who may read a 0644 list cannot open its lock file. Nor can a read lock keep the
// list's owner out: once the list is 0646, the other user may write it and their old lock file,
// left 0644, is a lock file; but a read lock on it is never a phone list window, so the program
// says so on standard error, runs on unlocked and saves.
TEST_F(ListLock, AnotherUsersReadLockIsNoWindow)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "another user needs root";
    WriteListFileBytes(ListFileOf({"Zed 1"}));
    ASSERT_EQ(chmod(ListFileHostPath().c_str(), 0644), 0);
    ASSERT_EQ(chmod(FDrive.HostPath("").c_str(), 0755), 0);
    ASSERT_EQ(chmod(FDrive.HostPath(ListFolderOnDrive()).c_str(), 0755), 0);
    const std::string lockFile = LockFileHostPath();
    {
        const TListLock mine;
        ASSERT_TRUE(mine.Held());
        const int opened = InChild([&] {
            if (!BecomeOtherUser({}))
                return 2;
            return open(lockFile.c_str(), O_RDONLY) < 0 && errno == EACCES ? 0 : 1;
        });
        EXPECT_EQ(opened, 0) << "another user opened the lock file of a 0644 list";
    }

    ASSERT_EQ(chmod(ListFileHostPath().c_str(), 0646), 0);
    ASSERT_EQ(chown(lockFile.c_str(), OtherUser, OtherUser), 0);
    ASSERT_EQ(chmod(lockFile.c_str(), 0644), 0);
    WaitingChild reader([&] {
        struct flock shared {};
        shared.l_type = F_RDLCK;
        shared.l_whence = SEEK_SET;
        const int handle = BecomeOtherUser({}) ? open(lockFile.c_str(), O_RDONLY) : -1;
        return handle >= 0 && fcntl(handle, F_SETLK, &shared) == 0 ? 'y' : 'n';
    });
    ASSERT_EQ(reader.Answer(), 'y');
    TListLock lock;
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.HeldElsewhere());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(OpenListAlone(lock));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              NotLocked + "cannot lock " + lockFile + ": another program (process " + std::to_string(reader.Pid()) +
                  ") holds a read lock on it\n");
    EXPECT_TRUE(FBoxes.empty());
    struct stat theirs {};
    ASSERT_EQ(stat(lockFile.c_str(), &theirs), 0);
    EXPECT_EQ(theirs.st_mode & 07777, 0644u) << "another's lock file stays as they left it";
    EXPECT_EQ(theirs.st_uid, OtherUser);

    Start();
    TypeIntoEntry("from the owner");
    Click(FForm->Button3);
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Zed 1", "from the owner"}));
    EXPECT_TRUE(FBoxes.empty());
}

// Under the lock, what interrupted saves of the list and of its backup left goes; every file a
// person made stays, and so do the lock file and the older backups.
TEST_F(ListLock, StartingRemovesWhatInterruptedSavesLeftAndNothingElse)
{
    const std::string list = NameOf(ListFilePath);
    const std::vector<std::string> leftovers = {"." + list + ".~save-k3j4h5g6f7d8",
                                                "." + NameOf(ListBackupPath()) + ".~save-000000000000"};
    const std::vector<std::string> kept = {list,
                                           list + ".backup",
                                           list + ".Ab12Cd",
                                           NameOf(ListBackupPath()),
                                           NameOf(ListOlderBackupPath(1)),
                                           NameOf(ListOlderBackupPath(ListOlderBackups)),
                                           std::filesystem::path(ListLockOnDrive()).filename().string()};
    for (const std::string& name : leftovers)
        WriteBytes(FDrive.HostPath(ListFolderOnDrive() + "/" + name), "left by a save");
    for (const std::string& name : kept)
        WriteBytes(FDrive.HostPath(ListFolderOnDrive() + "/" + name), "made by a person");
    WriteBytes(LockFileHostPath(), "");

    TListLock lock;
    ASSERT_TRUE(OpenListAlone(lock));
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(FDrive.HostPath(ListFolderOnDrive())))
        after.push_back(entry.path().filename().string());
    std::sort(after.begin(), after.end());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
}

// Without the lock file's lock (here the lock file's name is taken by a folder; or there is no
// folder for the list yet) the program says why in one line on standard error and runs on, but
// removes nothing: another program may be saving the list at that very moment. So also with the
// user's own lock alone, which keeps out no other user's program.
TEST_F(ListLock, WithoutTheLockFilesLockTheProgramSaysWhyRunsOnAndRemovesNothing)
{
    const std::string leftover =
        FDrive.HostPath(ListFolderOnDrive() + "/." + NameOf(ListFilePath) + ".~save-k3j4h5g6f7d8");
    WriteBytes(leftover, "perhaps being saved");
    std::filesystem::create_directory(LockFileHostPath());
    const std::string notUsed = LockFileHostPath() + " is not used: it is not a regular file";
    {
        TListLock lock;
        EXPECT_TRUE(lock.Held());
        testing::internal::CaptureStderr();
        EXPECT_TRUE(OpenListAlone(lock));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), OwnLockOnly + notUsed + "\n");
    }
    {
        FEnvironment.Set("XDG_RUNTIME_DIR", nullptr);
        TListLock lock;
        EXPECT_FALSE(lock.Held());
        EXPECT_FALSE(lock.HeldElsewhere());
        EXPECT_EQ(lock.LockFile(), std::nullopt);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(OpenListAlone(lock));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  NotLocked + notUsed + "; this user has no runtime folder of their own for a lock instead\n");
    }
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(ReadBytes(leftover), "perhaps being saved");

    std::filesystem::remove_all(FDrive.HostPath(ListFolderOnDrive()));
    EXPECT_EQ(TListLock().WhyUnlocked(), "cannot open " + LockFileHostPath() + ": No such file or directory");
}

// A symbolic link under the lock file's name is not followed: it is not used (the user's own lock
// stands in), and what it leads to is not made.
TEST_F(ListLock, ALinkUnderTheLockFilesNameIsNotFollowed)
{
    QTemporaryDir elsewhere;
    const std::string target = QFile::encodeName(elsewhere.filePath("made")).toStdString();
    ASSERT_EQ(symlink(target.c_str(), LockFileHostPath().c_str()), 0);
    EXPECT_EQ(TListLock().WhyOwnLockOnly(), LockFileHostPath() + " is not used: it is not a regular file");
    EXPECT_FALSE(std::filesystem::exists(target));
}

// In a folder that a group shares, sticky, where another member may only read the list, nothing
// that member puts under the lock file's name keeps the list's owner out, or is opened or changed
// by the owner's program: a lock file of their own that they hold, a second name of the owner's
// private file, a FIFO. The owner's program takes a lock of the owner's own and says why; it keeps
// the owner's second start out, also once the planted file has gone.
TEST_F(ListLock, NothingAnotherPutsUnderTheLockFilesNameKeepsTheOwnerOut)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "other users need root";
    ASSERT_EQ(chmod(FDrive.HostPath("").c_str(), 0755), 0);
    const std::string folder = FDrive.HostPath(ListFolderOnDrive());
    ASSERT_EQ(chown(folder.c_str(), 0, Team), 0);
    ASSERT_EQ(chmod(folder.c_str(), 03775), 0);
    WriteListFileBytes(ListFileOf({"Zed 1"}));
    ASSERT_EQ(chown(ListFileHostPath().c_str(), ListOwner, Team), 0);
    ASSERT_EQ(chmod(ListFileHostPath().c_str(), 0644), 0);
    ASSERT_EQ(chmod(QFile::encodeName(FRuntime.path()).constData(), 0755), 0);
    const std::string runtime = QFile::encodeName(FRuntime.filePath("owner")).toStdString();
    const std::string notes = FDrive.HostPath("notes.txt");
    const std::string lockFile = LockFileHostPath();

    std::optional<WaitingChild> holder;
    struct Case {
        const char* Name;
        std::function<void()> Plant;
        std::string Reason;
    };
    const Case cases[] = {
        {"a lock file of the other member's, held",
         [&] {
             WriteBytes(lockFile, "");
             chown(lockFile.c_str(), OtherUser, Team);
             chmod(lockFile.c_str(), 0666);
             holder.emplace([&] {
                 struct flock whole {};
                 whole.l_type = F_WRLCK;
                 whole.l_whence = SEEK_SET;
                 const int handle = BecomeOtherUser({Team}) ? open(lockFile.c_str(), O_RDWR) : -1;
                 return handle >= 0 && fcntl(handle, F_OFD_SETLK, &whole) == 0 ? 'y' : 'n';
             });
         },
         "it belongs to user " + std::to_string(OtherUser) + ", who may not write the file it guards"},
        {"a second name of the owner's private file",
         [&] {
             WriteBytes(notes, "the owner's notes");
             chown(notes.c_str(), ListOwner, ListOwner);
             chmod(notes.c_str(), 0600);
             link(notes.c_str(), lockFile.c_str());
         },
         "it has more than one name"},
        {"a FIFO",
         [&] {
             mkfifo(lockFile.c_str(), 0666);
             chown(lockFile.c_str(), OtherUser, Team);
         },
         "it is not a regular file"},
    };
    for (const Case& planted : cases) {
        SCOPED_TRACE(planted.Name);
        std::filesystem::remove(lockFile);
        std::filesystem::remove_all(runtime);
        std::filesystem::create_directory(runtime);
        ASSERT_EQ(chown(runtime.c_str(), ListOwner, Team), 0);
        ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
        planted.Plant();
        ASSERT_TRUE(!holder || holder->Answer() == 'y') << "the other member holds no lock";
        struct stat before {};
        ASSERT_EQ(lstat(lockFile.c_str(), &before), 0);

        EXPECT_EQ(AsListOwner(runtime,
                              [] {
                                  TListLock lock;
                                  testing::internal::CaptureStderr();
                                  const bool alone = OpenListAlone(lock);
                                  return std::string(alone && lock.Held() ? "held" : "not held") + " | " +
                                      testing::internal::GetCapturedStderr();
                              }),
                  "held | " + OwnLockOnly + lockFile + " is not used: " + planted.Reason + "\n");

        // The owner's first window, and a second start while it is open.
        std::optional<TListLock> first;
        WaitingChild window([&] {
            if (!BecomeListOwner(runtime))
                return 'n';
            first.emplace();
            return first->Held() ? 'y' : 'n';
        });
        ASSERT_EQ(window.Answer(), 'y');
        const QStringList ownLocks = QDir(QString::fromStdString(runtime)).entryList({"*.lock"}, QDir::Files);
        ASSERT_EQ(ownLocks.size(), 1);
        const std::string ownLock = runtime + "/" + ownLocks.front().toStdString();
        const auto secondStart = [&] { return AsListOwner(runtime, [] { return Started(TListLock()); }); };
        EXPECT_EQ(secondStart(), "held elsewhere " + StartedAt(ownLock));

        struct stat after {};
        ASSERT_EQ(lstat(lockFile.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << "the planted file's mode was changed";
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_ino, before.st_ino);

        holder.reset();
        std::filesystem::remove(lockFile);
        EXPECT_EQ(secondStart(), "held elsewhere " + StartedAt(ownLock)) << "once the planted file has gone";
    }
    EXPECT_EQ(ReadBytes(notes), "the owner's notes");
}
