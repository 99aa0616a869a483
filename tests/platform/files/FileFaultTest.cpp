// What the error box says of a file error's fault: the reason in plain words, told apart by the
// system's error and by what stands at the file's name, and the path with the home folder as "~".

#include "platform/files/FileFault.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Situation {
    const char* Name;
    const char* File; // relative to the drive's top
    int SystemError;
    const char* Reason; // what the line says after the colon
};

} // namespace

TEST(FileFault, TheLineSaysWhereAndWhyForEachSituation)
{
    TempDrive drive;
    std::filesystem::create_directories(drive.HostPath("list/folder"));
    std::ofstream(drive.HostPath("list/file")) << "x";
    ASSERT_EQ(mkfifo(drive.HostPath("list/fifo").c_str(), 0600), 0);
    // A link of one user in a folder of another: the tests run as root, who may give both away.
    std::filesystem::create_directories(drive.HostPath("shared"));
    ASSERT_EQ(symlink("../list/file", drive.HostPath("shared/link").c_str()), 0);
    ASSERT_EQ(lchown(drive.HostPath("shared/link").c_str(), 4323, 4323), 0) << std::strerror(errno);
    ASSERT_EQ(chown(drive.HostPath("shared").c_str(), 4321, 4321), 0) << std::strerror(errno);
    const Situation situations[] = {
        {"missing folder", "none/list.dat", ENOENT, "its folder does not exist"},
        {"missing file", "list/list.dat", ENOENT, "it does not exist"},
        {"no permission", "list/file", EACCES, "you may not read it, or may not write its folder"},
        {"read-only system call", "list/file", EPERM, "you may not read it, or may not write its folder"},
        {"a folder, refused before any call", "list/folder", 0, "that is a folder, not a file"},
        {"a folder, opened", "list/folder", EISDIR, "that is a folder, not a file"},
        {"a FIFO", "list/fifo", 0, "that is not a regular file"},
        {"a link not followed", "shared/link", 0, "that is a symbolic link of another user, which is not followed"},
        {"disk full", "list/file", ENOSPC, "the disk is full, or the file size limit was reached"},
        {"file size limit", "list/file", EFBIG, "the disk is full, or the file size limit was reached"},
        {"anything else", "list/file", EIO, std::strerror(EIO)},
    };
    for (const Situation& situation : situations) {
        SCOPED_TRACE(situation.Name);
        const std::string path = drive.HostPath(situation.File);
        EXPECT_EQ(FileFaultLine({path, situation.SystemError}),
                  QStringLiteral("It is %1 on this computer: %2.").arg(QString::fromStdString(path), situation.Reason));
    }
}

TEST(FileFault, AHintGoesInParenthesesBeforeTheFullStop)
{
    TempDrive drive;
    const std::string path = drive.HostPath("none/list.dat");
    EXPECT_EQ(FileFaultLine({path, ENOENT}, "mkdir makes it"),
              QStringLiteral("It is %1 on this computer: its folder does not exist (mkdir makes it).")
                  .arg(QString::fromStdString(path)));
}

TEST(FileFault, TheHomeFolderIsShownAsTilde)
{
    ScopedEnvironment environment;
    environment.Set("HOME", "/home/anna");
    EXPECT_EQ(ShownHostPath("/home/anna/.local/share/x"), "~/.local/share/x");
    EXPECT_EQ(ShownHostPath("/home/anna"), "~");
    EXPECT_EQ(ShownHostPath("/home/annabel/x"), "/home/annabel/x");
    EXPECT_EQ(ShownHostPath("/srv/x"), "/srv/x");
    environment.Set("HOME", "/");
    EXPECT_EQ(ShownHostPath("/srv/x"), "/srv/x");
}

TEST(FileFault, AFaultIsOnlyForADosPathOnAMappedDrive)
{
    TempDrive drive;
    const std::optional<TFileFault> fault = FaultAt("c:\\list\\list.dat", ENOENT);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->HostPath, drive.HostPath("list/list.dat"));
    EXPECT_EQ(fault->SystemError, ENOENT);
    EXPECT_FALSE(FaultAt("q:\\list\\list.dat", ENOENT));
}
