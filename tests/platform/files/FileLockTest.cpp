// The kernel's lock on a lock file: one holder at a time, each open of the file a holder of its
// own (so two in one process meet as two programs would), gone when its holder goes.

#include "platform/files/TFileLock.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

TEST(TFileLock, OneHolderAtATimeAndTheLockGoesWithIt)
{
    TempDrive drive;
    const QByteArray path = QByteArray::fromStdString(drive.HostPath("file.lock"));
    std::optional<TFileLock> first;
    first.emplace(path, TFileAttributes{0640, geteuid(), getegid()});
    ASSERT_EQ(first->State(), TFileLock::TState::Held);
    struct stat status {};
    ASSERT_EQ(stat(path.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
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
