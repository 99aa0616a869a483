// The kernel's lock on a lock file: one holder at a time, each open of the file a holder of its
// own (so two in one process meet as two programs would), gone when its holder goes; a read lock
// is no holder.

#include "platform/files/TFileLock.h"
#include "tests/support/TempDrive.h"
#include "tests/support/WaitingChild.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>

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
