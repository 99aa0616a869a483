// One list, one program: the lock a program takes on its list at start-up, and what it clears
// away while holding it. The lock is the kernel's, on ".ruvo.dat.lock" beside the list.

#include "app/ListLock.h"

#include "app/ListFile.h"
#include "tests/app/ProgramFixture.h"

#include <QTemporaryDir>

#include <csignal>
#include <filesystem>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char OpenElsewhere[] = "c:\\tolmar\\ruvo.dat is already open in another phone list window.";

class ListLock : public ProgramTest {
public:
    std::string LockFileHostPath() const { return FDrive.HostPath("tolmar/.ruvo.dat.lock"); }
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
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        TListLock lock;
        const char held = lock.Held() ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    ASSERT_EQ(held, 'y');
    EXPECT_TRUE(TListLock().HeldElsewhere());

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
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
        const ScopedDriveMapping other('C', link + "/tolmar/..");
        EXPECT_TRUE(TListLock().HeldElsewhere());
    }

    // The list is a link to a file in another folder of a second drive C:, and that folder's
    // lock is held: the lock is the one beside the file the link leads to.
    TempDrive second;
    WriteBytes(second.HostPath("lists/real.dat"), ListFileOf({"Zed 1"}));
    std::filesystem::create_directory(second.HostPath("tolmar"));
    ASSERT_EQ(symlink("../lists/real.dat", second.HostPath("tolmar/ruvo.dat").c_str()), 0);
    TListLock onTheLink;
    ASSERT_TRUE(onTheLink.Held());
    EXPECT_TRUE(std::filesystem::is_regular_file(second.HostPath("lists/.real.dat.lock")));
    EXPECT_FALSE(std::filesystem::exists(second.HostPath("tolmar/.ruvo.dat.lock")));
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

// A lock file made now has the list's permission bits, owner and group, so that whoever may
// save the list may lock it. Giving it another owner needs root.
TEST_F(ListLock, ANewLockFileHasTheListsModeOwnerAndGroup)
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

// Under the lock, what interrupted saves of the list and of its backup left goes; every file a
// person made stays, and so do the lock file and the older backups.
TEST_F(ListLock, StartingRemovesWhatInterruptedSavesLeftAndNothingElse)
{
    const std::vector<std::string> leftovers = {".ruvo.dat.~save-k3j4h5g6f7d8", ".ruvo.bak.~save-000000000000"};
    const std::vector<std::string> kept = {"ruvo.dat", "ruvo.dat.backup", "ruvo.dat.Ab12Cd", "ruvo.bak",
                                           "ruvo.b01", "ruvo.b09",        ".ruvo.dat.lock"};
    for (const std::string& name : leftovers)
        WriteBytes(FDrive.HostPath("tolmar/" + name), "left by a save");
    for (const std::string& name : kept)
        WriteBytes(FDrive.HostPath("tolmar/" + name), "made by a person");

    TListLock lock;
    ASSERT_TRUE(OpenListAlone(lock));
    std::vector<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(FDrive.HostPath("tolmar")))
        after.push_back(entry.path().filename().string());
    std::sort(after.begin(), after.end());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
}

// Without a lock (here the lock file's name is taken by a folder; or there is no folder for the
// list yet) the program says why in one line on standard error and runs on, but removes
// nothing: another program may be saving the list at that very moment.
TEST_F(ListLock, WithoutALockTheProgramSaysWhyRunsOnAndRemovesNothing)
{
    const std::string leftover = FDrive.HostPath("tolmar/.ruvo.dat.~save-k3j4h5g6f7d8");
    WriteBytes(leftover, "perhaps being saved");
    std::filesystem::create_directory(LockFileHostPath());
    TListLock lock;
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.HeldElsewhere());
    EXPECT_EQ(lock.LockFile(), std::nullopt);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(OpenListAlone(lock));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "phonelist: c:\\tolmar\\ruvo.dat is not locked against other phone list windows: cannot open " +
                  LockFileHostPath() + ": Is a directory\n");
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(ReadBytes(leftover), "perhaps being saved");

    std::filesystem::remove_all(FDrive.HostPath("tolmar"));
    EXPECT_EQ(TListLock().WhyUnlocked(), "cannot open " + LockFileHostPath() + ": No such file or directory");
}

// A symbolic link under the lock file's name is not followed: no lock, and what it leads to is
// not made.
TEST_F(ListLock, ALinkUnderTheLockFilesNameIsNotFollowed)
{
    QTemporaryDir elsewhere;
    const std::string target = QFile::encodeName(elsewhere.filePath("made")).toStdString();
    ASSERT_EQ(symlink(target.c_str(), LockFileHostPath().c_str()), 0);
    EXPECT_FALSE(TListLock().Held());
    EXPECT_FALSE(std::filesystem::exists(target));
}
