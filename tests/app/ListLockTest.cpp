// One list, one program: the lock a program takes on its list at start-up, and what it clears
// away while holding it.

#include "app/ListLock.h"

#include "app/ListFile.h"
#include "platform/files/DosPath.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/ScopedEnvironment.h"

#include <QTemporaryDir>

#include <filesystem>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

constexpr char OpenElsewhere[] = "c:\\tolmar\\ruvo.dat is already open in another phone list window.";

// The program on a drive of its own, with a runtime directory of its own for the lock.
class ListLock : public ProgramTest {
public:
    ListLock() { FEnvironment.Set("XDG_RUNTIME_DIR", FRuntime.path().toLocal8Bit().constData()); }

    QString LockFileName() const { return ListLockFileName(*DosPathToHost(ListFilePath)).value(); }

    QTemporaryDir FRuntime;
    ScopedEnvironment FEnvironment;
};

} // namespace

// A second program on the list is refused with the standard error box and touches nothing,
// however old the first one's lock is; the first one saves on.
TEST_F(ListLock, ASecondProgramOnTheListIsRefusedAndTheFirstSavesOn)
{
    WriteListFileBytes(ListFileOf({"Zed 1"}));
    TListLock first;
    ASSERT_TRUE(OpenListAlone(first));
    ASSERT_TRUE(first.Held());
    EXPECT_TRUE(FBoxes.empty());

    // Older than the 30 seconds after which QLockFile would by default take a lock over.
    const QByteArray lockFile = QFile::encodeName(LockFileName());
    const utimbuf longAgo{time(nullptr) - 3600, time(nullptr) - 3600};
    ASSERT_EQ(utime(lockFile.constData(), &longAgo), 0);

    TListLock second;
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_FALSE(OpenListAlone(second));
    ASSERT_EQ(BoxTexts(), std::vector<QString>{OpenElsewhere});
    EXPECT_EQ(FBoxes.front().Icon, QMessageBox::Critical);
    EXPECT_EQ(FBoxes.front().Caption, "phonelist");
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Zed 1"}));

    EXPECT_TRUE(first.Held());
    Start();
    TypeIntoEntry("from the first");
    Click(FForm->Button3);
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Zed 1", "from the first"}));
}

// The lock of a program that no longer runs (killed, so that it could not let go of it) is
// taken over.
TEST_F(ListLock, TheLockOfAProgramThatNoLongerRunsIsTakenOver)
{
    const pid_t child = fork();
    if (child == 0) {
        QLockFile lock(LockFileName());
        lock.setStaleLockTime(0);
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(LockFileName())) << "the dead program's lock is still there";

    TListLock lock;
    EXPECT_TRUE(lock.Held());
}

// Two ways of naming one list are one list.
TEST_F(ListLock, TwoNamesOfOneListShareTheLock)
{
    TListLock first;
    ASSERT_TRUE(first.Held());
    const QString link = FRuntime.filePath("drive-link");
    ASSERT_TRUE(QFile::link(QString::fromStdString(FDrive.HostPath("")), link));
    const ScopedDriveMapping other('C', link + "/tolmar/..");
    TListLock second;
    EXPECT_TRUE(second.HeldElsewhere());
}

// Under the lock, what interrupted saves of the list and of its backup left goes; every file a
// person made stays.
TEST_F(ListLock, StartingRemovesWhatInterruptedSavesLeftAndNothingElse)
{
    const std::vector<std::string> leftovers = {".ruvo.dat.~save-k3j4h5g6f7d8", ".ruvo.bak.~save-000000000000"};
    const std::vector<std::string> kept = {"ruvo.dat", "ruvo.dat.backup", "ruvo.dat.Ab12Cd", "ruvo.bak"};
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

// Without any place for a lock the program runs on, but removes nothing: another program may be
// saving the list at that very moment. The runtime directory is a read-only tmpfs, in a child
// process with a mount namespace of its own.
TEST_F(ListLock, WithoutAPlaceForTheLockTheProgramRunsOnAndRemovesNothing)
{
    const std::string leftover = FDrive.HostPath("tolmar/.ruvo.dat.~save-k3j4h5g6f7d8");
    WriteBytes(leftover, "perhaps being saved");
    const QByteArray runtime = QFile::encodeName(FRuntime.path());
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", runtime.constData(), "tmpfs", MS_RDONLY, "mode=0700") != 0)
            _exit(2);
        TListLock lock;
        _exit(!lock.Held() && !lock.HeldElsewhere() && OpenListAlone(lock) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot mount a read-only tmpfs here; this needs root";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the program did not run on without a lock";
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(ReadBytes(leftover), "perhaps being saved");
}
