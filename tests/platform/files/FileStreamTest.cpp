#include "platform/errors/Exceptions.h"
#include "platform/files/TFileStream.h"
#include "platform/files/TSaveFileStream.h"
#include "tests/support/ExpectError.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <QDir>

#include <sys/stat.h>

namespace {

// The names in a host directory.
QStringList Entries(const std::string& hostDirectory)
{
    return QDir(QString::fromStdString(hostDirectory))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

mode_t PermissionBits(const std::string& hostPath)
{
    struct stat status {};
    EXPECT_EQ(stat(hostPath.c_str(), &status), 0) << hostPath;
    return status.st_mode & 07777;
}

// Sets the process's umask for the object's life.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : FOld(umask(mask)) {}
    ~ScopedUmask() { umask(FOld); }

private:
    mode_t FOld;
};

} // namespace

TEST(TFileStream, ReadsUpToWhatIsAskedAndFewerOnlyAtTheEnd)
{
    TempDrive drive;
    const std::string bytes(10000, 'x');
    WriteBytes(drive.HostPath("dir/file.dat"), bytes);
    TFileStream stream("C:\\DIR\\FILE.DAT");
    char buffer[4096];
    std::string read;
    for (const std::size_t expected : {4096u, 4096u, 1808u, 0u}) {
        const std::size_t count = stream.Read(buffer, sizeof buffer);
        EXPECT_EQ(count, expected);
        read.append(buffer, count);
    }
    EXPECT_EQ(read, bytes);
}

TEST(TFileStream, WhatCannotBeOpenedRaisesOpenErrorWithThePathAsNamed)
{
    TempDrive drive;
    WriteBytes(drive.HostPath("dir/file.dat"), "x");
    for (const std::string path : {"c:\\dir\\Missing.dat", "c:\\dir", "d:\\dir\\file.dat", "c:\\..\\file.dat"})
        EXPECT_THROW_MSG(TFileStream stream(path), EFOpenError, "Cannot open file " + path);
}

TEST(TSaveFileStream, WhatCannotBeCreatedRaisesCreateErrorWithThePathAsNamed)
{
    TempDrive drive;
    WriteBytes(drive.HostPath("dir/file.dat"), "x");
    for (const std::string path : {"c:\\Missing\\file.dat", "c:\\dir", "d:\\file.dat", "c:\\dir\\?.dat"})
        EXPECT_THROW_MSG(TSaveFileStream stream(path), EFCreateError, "Cannot create file " + path);
    EXPECT_EQ(Entries(drive.HostPath("")), QStringList{"dir"});
    EXPECT_EQ(Entries(drive.HostPath("dir")), QStringList{"file.dat"});
}

TEST(TSaveFileStream, ReplacesTheFileOnlyOnCommitAndLeavesNothingBeside)
{
    TempDrive drive;
    const std::string path = drive.HostPath("dir/file.dat");
    WriteBytes(path, "old");
    {
        TSaveFileStream stream("c:\\dir\\file.dat");
        stream.WriteBuffer("new", 3);
    }
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(Entries(drive.HostPath("dir")), QStringList{"file.dat"});

    TSaveFileStream stream("c:\\dir\\file.dat");
    stream.WriteBuffer("new", 3);
    EXPECT_EQ(ReadBytes(path), "old");
    stream.Commit();
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(Entries(drive.HostPath("dir")), QStringList{"file.dat"});
}

TEST(TSaveFileStream, ReplacedFileKeepsItsPermissionsAndNewFileFollowsUmask)
{
    TempDrive drive;
    const ScopedUmask mask(077);
    const std::string old = drive.HostPath("old.dat");
    WriteBytes(old, "old");
    ASSERT_EQ(chmod(old.c_str(), 0640), 0);
    for (const char* name : {"c:\\old.dat", "c:\\new.dat"}) {
        TSaveFileStream stream(name);
        stream.WriteBuffer("x", 1);
        stream.Commit();
    }
    EXPECT_EQ(PermissionBits(old), 0640u);
    EXPECT_EQ(PermissionBits(drive.HostPath("new.dat")), 0600u);
}
