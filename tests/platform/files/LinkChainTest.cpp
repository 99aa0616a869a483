// Which symbolic links are followed: those of the user, of root and of the owner of the link's
// folder, and no other; and what the file streams do at a link that is not.

#include "platform/files/LinkChain.h"
#include "platform/errors/Exceptions.h"
#include "platform/files/FileCopy.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileKind.h"
#include "platform/files/TFileStream.h"
#include "platform/files/TSaveFileStream.h"
#include "tests/support/ExpectError.h"
#include "tests/support/ReadToEnd.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <QDir>

#include <filesystem>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The user the chains are followed as, and another one; no account needs to exist for either.
constexpr uid_t User = 41001;
constexpr uid_t Other = 41002;

void MakeFolder(const std::string& hostPath, uid_t owner, mode_t mode)
{
    std::filesystem::create_directories(hostPath);
    ASSERT_EQ(chown(hostPath.c_str(), owner, owner), 0) << hostPath;
    ASSERT_EQ(chmod(hostPath.c_str(), mode), 0) << hostPath;
}

void MakeLink(const std::string& hostPath, const std::string& target, uid_t owner)
{
    ASSERT_EQ(symlink(target.c_str(), hostPath.c_str()), 0) << hostPath;
    ASSERT_EQ(lchown(hostPath.c_str(), owner, owner), 0) << hostPath;
}

const char* NameOf(TLinkChainEnd end)
{
    switch (end) {
    case TLinkChainEnd::Reached:
        return "reached";
    case TLinkChainEnd::Refused:
        return "refused";
    case TLinkChainEnd::Broken:
        return "broken";
    }
    return "?";
}

// What a chain came to, in one line that a child can send back.
std::string Described(const TLinkChain& chain)
{
    std::string line =
        std::string(NameOf(chain.End)) + " " + chain.Path.toStdString() + " after " + std::to_string(chain.Followed);
    if (chain.End == TLinkChainEnd::Refused)
        line += " owners " + std::to_string(chain.LinkOwner) + "/" + std::to_string(chain.FolderOwner);
    return line;
}

// Follows the chain of each host path in a child that runs as the user, and returns their lines.
std::vector<std::string> FollowedAsUser(const std::vector<std::string>& hostPaths)
{
    int channel[2];
    EXPECT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string report;
        if (setgroups(0, nullptr) != 0 || setresgid(User, User, User) != 0 || setresuid(User, User, User) != 0)
            report = "cannot change the user\n";
        else
            for (const std::string& path : hostPaths)
                report += Described(FollowLinkChain(QByteArray::fromStdString(path))) + "\n";
        (void)!write(channel[1], report.data(), report.size());
        _exit(0);
    }
    close(channel[1]);
    const std::string report = ReadToEnd(channel[0]);
    waitpid(child, nullptr, 0);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(report.substr(start, end - start));
    return lines;
}

} // namespace

// The kernel's protected_symlinks rule, in every folder: a link is followed when it is the user's
// own, root's, or its folder owner's while no one else may write the folder, and at any other
// link the chain stops, wherever it is.
TEST(LinkChain, FollowsOnlyTheLinksOfTheUserRootOrTheFolderOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "links of other owners need root";
    TempDrive drive;
    const auto at = [&](const std::string& relative) { return drive.HostPath(relative); };
    ASSERT_EQ(chmod(at("").c_str(), 0755), 0);
    MakeFolder(at("shared"), 0, 0777);
    MakeFolder(at("mine"), User, 0755);
    MakeFolder(at("theirs"), Other, 0755);
    MakeFolder(at("theirs-shared"), Other, 02775);
    WriteBytes(at("shared/file.dat"), "x");
    MakeLink(at("shared/own"), "file.dat", User);
    MakeLink(at("shared/roots"), "file.dat", 0);
    MakeLink(at("theirs/link"), "../shared/file.dat", Other);
    MakeLink(at("theirs-shared/link"), "../shared/file.dat", Other);
    MakeLink(at("shared/planted"), "file.dat", Other);
    MakeLink(at("mine/planted"), "../shared/file.dat", Other);
    MakeLink(at("shared/chain"), at("mine/planted"), User);
    MakeLink(at("shared/dangling"), "nowhere.dat", User);
    MakeLink(at("shared/loop"), "loop", User);

    const struct {
        const char* Name;
        std::string Path;
        std::string Followed;
    } cases[] = {
        {"the user's own link", at("shared/own"), "reached " + at("shared/file.dat") + " after 1"},
        {"root's link", at("shared/roots"), "reached " + at("shared/file.dat") + " after 1"},
        {"the folder owner's link", at("theirs/link"), "reached " + at("theirs/../shared/file.dat") + " after 1"},
        {"the folder owner's link where the group writes too", at("theirs-shared/link"),
         "refused " + at("theirs-shared/link") + " after 0 owners 41002/41002"},
        {"another's link in a shared folder", at("shared/planted"),
         "refused " + at("shared/planted") + " after 0 owners 41002/0"},
        {"another's link in the user's folder", at("mine/planted"),
         "refused " + at("mine/planted") + " after 0 owners 41002/41001"},
        {"another's link further on the chain", at("shared/chain"),
         "refused " + at("mine/planted") + " after 1 owners 41002/41001"},
        {"a link that leads nowhere", at("shared/dangling"), "reached " + at("shared/nowhere.dat") + " after 1"},
        {"a loop", at("shared/loop"), "broken " + at("shared/loop") + " after 40"},
        {"no link", at("shared/file.dat"), "reached " + at("shared/file.dat") + " after 0"},
        {"no such name", at("shared/missing.dat"), "reached " + at("shared/missing.dat") + " after 0"},
    };
    std::vector<std::string> paths;
    for (const auto& row : cases)
        paths.push_back(row.Path);
    const std::vector<std::string> followed = FollowedAsUser(paths);
    ASSERT_EQ(followed.size(), std::size(cases)) << (followed.empty() ? "" : followed.front());
    for (std::size_t row = 0; row < std::size(cases); ++row)
        EXPECT_EQ(followed[row], cases[row].Followed) << cases[row].Name;
}

// A link that is not followed is only looked at: a read, a save through it and a copy of it all
// fail, and the file it leads to stays as it was.
TEST(LinkChain, TheFileStreamsNeverGoThroughARefusedLink)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "links of other owners need root";
    TempDrive drive;
    WriteBytes(drive.HostPath("private/secret"), "secret");
    std::filesystem::create_directory(drive.HostPath("data"));
    MakeLink(drive.HostPath("data/list.dat"), "../private/secret", Other);

    const std::string list = "c:\\data\\list.dat";
    EXPECT_EQ(FileKind(list), TFileKind::Refused);
    EXPECT_THROW_MSG(TFileStream stream(list), EFOpenError, "Cannot open file " + list);
    EXPECT_THROW_MSG(TSaveFileStream stream(list), EFCreateError, "Cannot create file " + list);
    EXPECT_THROW_MSG(CopyFile(list, "c:\\data\\list.bak"), EFCreateError, "Cannot create file c:\\data\\list.bak");
    EXPECT_EQ(SavedHostPath(list), std::nullopt);
    EXPECT_EQ(ReadBytes(drive.HostPath("private/secret")), "secret");
    EXPECT_EQ(QDir(QString::fromStdString(drive.HostPath("data")))
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"list.dat"});
    const std::string why = WhyLinksRefused(list);
    EXPECT_NE(why.find(drive.HostPath("data/list.dat")), std::string::npos) << why;
    EXPECT_NE(why.find("user 41002"), std::string::npos) << why;
    EXPECT_EQ(WhyLinksRefused("c:\\private\\secret"), "");
}

// A copy of a file reached through a link is the user's own and private, whatever the file's
// mode: a file from a folder no one else may search never shows in one they may.
TEST(LinkChain, ACopyThroughALinkIsPrivate)
{
    TempDrive drive;
    WriteBytes(drive.HostPath("private/file"), "private lines\r\n");
    ASSERT_EQ(chmod(drive.HostPath("private/file").c_str(), 0644), 0);
    std::filesystem::create_directory(drive.HostPath("data"));
    ASSERT_EQ(symlink("../private/file", drive.HostPath("data/list.dat").c_str()), 0);

    CopyFile("c:\\data\\list.dat", "c:\\data\\list.bak");
    struct stat copy {};
    ASSERT_EQ(lstat(drive.HostPath("data/list.bak").c_str(), &copy), 0);
    EXPECT_TRUE(S_ISREG(copy.st_mode));
    EXPECT_EQ(copy.st_mode & 07777, 0600u);
    EXPECT_EQ(copy.st_uid, geteuid());
    EXPECT_EQ(ReadBytes(drive.HostPath("data/list.bak")), "private lines\r\n");
}

// The rule holds for every folder on a DOS path's way below its drive's folder too: through a
// folder that is another user's link nothing is read or written, and the line under the box
// says why.
TEST(LinkChain, NoFileStreamGoesThroughAFolderThatIsARefusedLink)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "links of other owners need root";
    TempDrive drive;
    ASSERT_EQ(chmod(drive.HostPath("").c_str(), 01777), 0);
    WriteBytes(drive.HostPath("private/list.dat"), "secret");
    MakeLink(drive.HostPath("data"), "private", Other);

    const std::string list = "c:\\data\\list.dat";
    EXPECT_EQ(FileKind(list), TFileKind::Other);
    EXPECT_THROW_MSG(TFileStream stream(list), EFOpenError, "Cannot open file " + list);
    try {
        TSaveFileStream stream(list);
        ADD_FAILURE() << "the save went ahead";
    } catch (const EFCreateError& error) {
        ASSERT_TRUE(error.Fault());
        EXPECT_EQ(ReasonOf(*error.Fault()), TFileFaultReason::FolderLinkRefused);
    }
    EXPECT_EQ(ReadBytes(drive.HostPath("private/list.dat")), "secret");
    EXPECT_EQ(QDir(QString::fromStdString(drive.HostPath("private")))
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"list.dat"});
}
