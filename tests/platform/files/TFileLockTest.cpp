// The kernel's lock on a lock file: one holder at a time, each open of the file a holder of its
// own (so two in one process meet as two programs would), gone when its holder goes; a read lock
// is no holder; and only an empty regular file of one name, whose owner may write the guarded
// file, is a lock file at all.

#include "platform/files/TFileLock.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempDrive.h"
#include "tests/support/WaitingChild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(TFileLock, OneHolderAtATimeAndTheLockGoesWithIt)
{
    TempDrive drive;
    const QByteArray path = QByteArray::fromStdString(drive.HostPath("file.lock"));
    std::optional<TFileLock> first;
    first.emplace(path, TFileAttributes{0664, geteuid(), getegid()});
    ASSERT_EQ(first->State(), TFileLock::TState::Held);
    struct stat status {};
    ASSERT_EQ(stat(path.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0660u) << "read and write where the guarded file gives write";
    EXPECT_EQ(first->Id(), (TFileId{status.st_dev, status.st_ino}));
    {
        const TFileLock second(path, std::nullopt);
        EXPECT_EQ(second.State(), TFileLock::TState::HeldElsewhere);
        EXPECT_EQ(second.Id(), first->Id());
    }
    first.reset();
    EXPECT_TRUE(std::filesystem::exists(path.toStdString())) << "the lock file stays";
    EXPECT_EQ(TFileLock(path, std::nullopt).State(), TFileLock::TState::Held);
}

TEST(TFileLock, WhatCannotBeOpenedIsUnavailableAndSaysWhy)
{
    TempDrive drive;
    const std::string folder = drive.HostPath("missing/file.lock");
    const TFileLock lock(QByteArray::fromStdString(folder), std::nullopt);
    EXPECT_EQ(lock.State(), TFileLock::TState::Unavailable);
    EXPECT_EQ(lock.Why(), "cannot open " + folder + ": No such file or directory");
    EXPECT_EQ(lock.Id(), TFileId{});
}

// A read lock is no holder of this lock, which only ever takes a write lock: while another
// process holds one, the lock is Unavailable, and says which process is in the way. Here the
// read lock is a process-associated one, as a script's lockf takes.
TEST(TFileLock, AnotherProcesssReadLockLeavesItUnavailable)
{
    TempDrive drive;
    const QByteArray path = QByteArray::fromStdString(drive.HostPath("file.lock"));
    WaitingChild reader([&] {
        const int handle = open(path.constData(), O_RDONLY | O_CREAT, 0644);
        struct flock shared {};
        shared.l_type = F_RDLCK;
        shared.l_whence = SEEK_SET;
        return handle >= 0 && fcntl(handle, F_SETLK, &shared) == 0 ? 'y' : 'n';
    });
    ASSERT_EQ(reader.Answer(), 'y');
    {
        const TFileLock lock(path, std::nullopt);
        EXPECT_EQ(lock.State(), TFileLock::TState::Unavailable);
        EXPECT_EQ(lock.Why(),
                  "cannot lock " + path.toStdString() + ": another program (process " + std::to_string(reader.Pid()) +
                      ") holds a read lock on it");
        EXPECT_EQ(lock.Id(), TFileId{});
    }
    reader.Kill();
    EXPECT_EQ(TFileLock(path, std::nullopt).State(), TFileLock::TState::Held);
}

// What is under the lock file's name and is no lock file is neither locked nor changed: a second
// name of a private file (which a lock file's attributes would open to the group), a FIFO, a
// folder, a symbolic link, a file that holds something.
TEST(TFileLock, WhatIsNoLockFileIsRefusedAndLeftAsItIs)
{
    TempDrive drive;
    const std::string path = drive.HostPath("file.lock");
    const std::string privateFile = drive.HostPath("private");
    const std::string target = drive.HostPath("made");
    struct Case {
        const char* Name;
        std::function<void()> Plant;
        const char* Reason;
    };
    const Case cases[] = {
        {"a second name of a private file",
         [&] {
             WriteBytes(privateFile, "");
             chmod(privateFile.c_str(), 0600);
             link(privateFile.c_str(), path.c_str());
         },
         "it has more than one name"},
        {"a FIFO", [&] { mkfifo(path.c_str(), 0600); }, "it is not a regular file"},
        {"a folder", [&] { std::filesystem::create_directory(path); }, "it is not a regular file"},
        {"a symbolic link", [&] { symlink(target.c_str(), path.c_str()); }, "it is not a regular file"},
        {"a file that holds something",
         [&] {
             WriteBytes(path, "notes");
             chmod(path.c_str(), 0600);
         },
         "it is not empty"},
    };
    for (const Case& planted : cases) {
        SCOPED_TRACE(planted.Name);
        std::filesystem::remove_all(path);
        std::filesystem::remove(privateFile);
        planted.Plant();
        struct stat before {};
        ASSERT_EQ(lstat(path.c_str(), &before), 0);

        const TFileLock lock(QByteArray::fromStdString(path), TFileAttributes{0664, geteuid(), getegid()});
        EXPECT_EQ(lock.State(), TFileLock::TState::Refused);
        EXPECT_EQ(lock.Why(), path + " is not used: " + planted.Reason);
        EXPECT_EQ(lock.Id(), TFileId{});
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << "its mode was changed";
    }
    EXPECT_EQ(ReadBytes(path), "notes");
    EXPECT_FALSE(std::filesystem::exists(target)) << "the link was followed";
}

// A lock file of another user's is one only when they may write the guarded file; for a group's
// write bit that is when the account database makes them a member of its group. And a user who
// may not write the guarded file makes no lock file. Giving files to other users needs root.
TEST(TFileLock, ALockFileIsOneOnlyWhenItsOwnerMayWriteTheGuardedFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving files to other users needs root";
    const struct passwd* account = getpwnam("daemon");
    if (!account)
        GTEST_SKIP() << "no account to be a member of a group";
    const uid_t member = account->pw_uid;
    const gid_t group = account->pw_gid;
    constexpr uid_t listOwner = 4321;
    constexpr gid_t otherGroup = 4322;
    const std::string theirs = "it belongs to user " + std::to_string(OtherUser);
    struct Case {
        const char* Name;
        uid_t Owner;
        std::optional<TFileAttributes> Guarded;
        std::string Refused; // why it is refused; empty: it is held
    };
    const Case cases[] = {
        {"another user, a 0644 file", OtherUser, TFileAttributes{0644, listOwner, otherGroup},
         theirs + ", who may not write the file it guards"},
        {"another user, a file others may write", OtherUser, TFileAttributes{0646, listOwner, otherGroup}, ""},
        {"the guarded file's owner", OtherUser, TFileAttributes{0444, OtherUser, otherGroup}, ""},
        {"root", 0, TFileAttributes{0644, listOwner, otherGroup}, ""},
        {"a member of a group that may write", member, TFileAttributes{0664, listOwner, group}, ""},
        {"no member of that group", member, TFileAttributes{0664, listOwner, otherGroup},
         "it belongs to user " + std::to_string(member) + ", who may not write the file it guards"},
        {"a member of a group that may not write, though others may", member, TFileAttributes{0646, listOwner, group},
         "it belongs to user " + std::to_string(member) + ", who may not write the file it guards"},
        {"another user, no guarded file", OtherUser, std::nullopt, theirs + ", neither this user nor root"},
    };
    TempDrive drive;
    const std::string path = drive.HostPath("file.lock");
    for (const Case& start : cases) {
        SCOPED_TRACE(start.Name);
        std::filesystem::remove(path);
        WriteBytes(path, "");
        ASSERT_EQ(chmod(path.c_str(), 0666), 0);
        ASSERT_EQ(chown(path.c_str(), start.Owner, otherGroup), 0);
        const TFileLock lock(QByteArray::fromStdString(path), start.Guarded);
        if (start.Refused.empty()) {
            EXPECT_EQ(lock.State(), TFileLock::TState::Held) << lock.Why();
        } else {
            EXPECT_EQ(lock.State(), TFileLock::TState::Refused);
            EXPECT_EQ(lock.Why(), path + " is not used: " + start.Refused);
        }
    }

    std::filesystem::remove(path);
    ASSERT_EQ(chmod(drive.HostPath("").c_str(), 0777), 0);
    WaitingChild reader([&] {
        if (!BecomeOtherUser({}))
            return 'n';
        const TFileLock lock(QByteArray::fromStdString(path), TFileAttributes{0644, listOwner, otherGroup});
        return lock.State() == TFileLock::TState::Refused &&
                lock.Why() == path + " is not used: this user may not write the file it guards"
            ? 'y'
            : 'n';
    });
    EXPECT_EQ(reader.Answer(), 'y');
    EXPECT_FALSE(std::filesystem::exists(path)) << "one who may only read the guarded file made its lock file";
}
