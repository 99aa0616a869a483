// The file streams, the save stream's replacement of a file, and copying and moving files.
#include "platform/errors/Exceptions.h"
#include "platform/files/DosPath.h"
#include "platform/files/FileCopy.h"
#include "platform/files/FileIdentity.h"
#include "platform/files/FileKind.h"
#include "platform/files/FileMove.h"
#include "platform/files/TFileStream.h"
#include "platform/files/TSaveFileStream.h"
#include "tests/support/ExpectError.h"
#include "tests/support/OtherUser.h"
#include "tests/support/TempDrive.h"
#include "tests/support/WaitingChild.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <regex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names in a host directory.
QStringList Entries(const std::string& hostDirectory)
{
    // Hidden is needed because a save's own new file starts with a dot. Without QDir::System,
    // FIFOs and links that lead nowhere are not listed, so tests that care about those look at
    // them directly.
    return QDir(QString::fromStdString(hostDirectory))
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Follows links. The mask drops the file type and keeps the permission bits with setuid, setgid
// and sticky. If stat fails, the test is marked failed and 0 comes back.
mode_t PermissionBits(const std::string& hostPath)
{
    struct stat status {};
    EXPECT_EQ(stat(hostPath.c_str(), &status), 0) << hostPath;
    return status.st_mode & 07777;
}

// Sets the process's umask for the object's life.
class ScopedUmask {
public:
    // umask() sets the new mask and returns the old one in a single call. The mask belongs to the
    // whole process, so it has to be put back for later tests.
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
    // 10000 bytes in buffers of 4096 come as 4096, 4096 and 1808, and then 0 marks the end.
    for (const std::size_t expected : {4096u, 4096u, 1808u, 0u}) {
        const std::size_t count = stream.Read(buffer, sizeof buffer);
        EXPECT_EQ(count, expected);
        // Takes only the bytes just read; the rest of the buffer still holds those of the read
        // before.
        read.append(buffer, count);
    }
    EXPECT_EQ(read, bytes);
}

// A drive with one of each kind of thing a name can stand for, in the folder dir.
class KindsDrive {
public:
    KindsDrive()
    {
        WriteBytes(HostPath("dir/file.dat"), "x");
        std::filesystem::create_directory(HostPath("dir/folder"));
        mkfifo(HostPath("dir/fifo").c_str(), 0600);
        // Relative targets are resolved from the link's own folder, so "file.dat" means
        // dir/file.dat.
        symlink("file.dat", HostPath("dir/link.dat").c_str());
        symlink("fifo", HostPath("dir/link-to-fifo").c_str());
        symlink("/dev/null", HostPath("dir/link-to-device").c_str());
        symlink("nowhere.dat", HostPath("dir/dangling.dat").c_str());
        // A link to itself: following it never arrives, and the system reports an error other than
        // "not found".
        symlink("loop.dat", HostPath("dir/loop.dat").c_str());
        // A file where a path expects a folder, used through c:\plain\file.dat.
        WriteBytes(HostPath("plain"), "a file, not a folder");
    }
    std::string HostPath(const std::string& relative) const { return FDrive.HostPath(relative); }

private:
    TempDrive FDrive;
};

TEST(TFileStream, WhatCannotBeOpenedRaisesOpenErrorWithThePathAsNamed)
{
    const KindsDrive drive;
    // The FIFO cases also guard against hanging: an ordinary open for reading waits until a writer
    // appears. "Missing.dat" keeps its capital in the message, though host names are lowered.
    for (const std::string path : {"c:\\dir\\Missing.dat", "c:\\dir", "d:\\dir\\file.dat", "c:\\..\\file.dat",
                                   "c:\\dir\\fifo", "c:\\dir\\link-to-fifo", "c:\\dir\\link-to-device",
                                   "c:\\dir\\dangling.dat", "c:\\dir\\loop.dat", "c:\\plain\\file.dat"})
        EXPECT_THROW_MSG(TFileStream stream(path), EFOpenError, "Cannot open file " + path);
    char byte = 0;
    EXPECT_EQ(TFileStream("c:\\dir\\link.dat").Read(&byte, 1), 1u) << "a link to a regular file opens";
}

// Only a name that leads nowhere is missing; anything that cannot be told is another thing.
TEST(FileKind, TellsMissingFromRegularFromEverythingElse)
{
    const KindsDrive drive;
    // Links are followed, so a dangling one is Missing, while the loop is Other because its end
    // can't be told. The same goes for a path through a plain file and for the unmapped drive D.
    const struct {
        const char* Path;
        TFileKind Kind;
    } cases[] = {
        {"c:\\dir\\missing.dat", TFileKind::Missing},
        {"c:\\nofolder\\file.dat", TFileKind::Missing},
        {"c:\\dir\\dangling.dat", TFileKind::Missing},
        {"c:\\dir\\file.dat", TFileKind::Regular},
        {"c:\\dir\\link.dat", TFileKind::Regular},
        {"c:\\dir\\folder", TFileKind::Other},
        {"c:\\dir\\fifo", TFileKind::Other},
        {"c:\\dir\\link-to-device", TFileKind::Other},
        {"c:\\dir\\loop.dat", TFileKind::Other},
        {"c:\\plain\\file.dat", TFileKind::Other},
        {"d:\\file.dat", TFileKind::Other},
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(FileKind(path), kind) << path;
}

TEST(TSaveFileStream, WhatCannotBeCreatedRaisesCreateErrorWithThePathAsNamed)
{
    const KindsDrive drive;
    // Taken before the refused saves, so that any new file left behind in the folder shows up as a
    // difference.
    const QStringList before = Entries(drive.HostPath("dir"));
    for (const std::string path :
         {"c:\\Missing\\file.dat", "c:\\dir", "d:\\file.dat", "c:\\dir\\?.dat", "c:\\dir\\folder", "c:\\dir\\fifo",
          "c:\\dir\\link-to-fifo", "c:\\dir\\loop.dat", "c:\\plain\\file.dat"})
        EXPECT_THROW_MSG(TSaveFileStream stream(path), EFCreateError, "Cannot create file " + path);
    // Also shows that the folder in c:\Missing\file.dat was not made.
    EXPECT_EQ(Entries(drive.HostPath("")), (QStringList{"dir", "plain"}));
    EXPECT_EQ(Entries(drive.HostPath("dir")), before);
    // The listing leaves FIFOs out, so this one is looked up by name. lstat sees what stands at
    // the name itself; a save that had replaced it would have left a regular file.
    struct stat status {};
    EXPECT_TRUE(lstat(drive.HostPath("dir/fifo").c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
}

// Through a symbolic link, the file it leads to is replaced and the link stays; a link that
// leads nowhere yet makes the file it names.
TEST(TSaveFileStream, ReplacesTheFileALinkLeadsTo)
{
    const KindsDrive drive;
    for (const char* name : {"c:\\dir\\link.dat", "c:\\dir\\dangling.dat"}) {
        TSaveFileStream stream(name);
        stream.WriteBuffer("new", 3);
        EXPECT_EQ(stream.Commit(), 0);
    }
    EXPECT_EQ(ReadBytes(drive.HostPath("dir/file.dat")), "new");
    EXPECT_EQ(ReadBytes(drive.HostPath("dir/nowhere.dat")), "new");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(drive.HostPath("dir/link.dat"))).isSymLink());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(drive.HostPath("dir/dangling.dat"))).isSymLink());
}

// Only files of the shape of a save's own new file, beside the file named, go; any name a
// person could have given stays, and so does what is no regular file.
TEST(TSaveFileStream, RemoveInterruptedSavesRemovesOnlyASavesOwnNewFiles)
{
    TempDrive drive;
    // The shape is a dot, the file's name, ".~save-" and twelve lower-case letters or digits.
    const std::vector<std::string> leftovers = {".file.dat.~save-0123456789ab", ".file.dat.~save-zzzzzzzzzzzz"};
    // Each name misses the shape in one way or another: eleven or thirteen characters at the end,
    // capitals, no leading dot, another file's name. The last two fit it fully and are kept only
    // for being a folder and a link.
    const std::vector<std::string> kept = {"file.dat",
                                           "file.dat.backup",
                                           "file.dat.a1B2c3",
                                           ".file.dat.~save-0123456789a",
                                           ".file.dat.~save-0123456789abc",
                                           ".file.dat.~save-0123456789AB",
                                           "file.dat.~save-0123456789ab",
                                           ".other.dat.~save-0123456789ab",
                                           ".file.dat.~save-dirdirdirdir",
                                           ".file.dat.~save-linklinklink"};
    for (const std::string& name : leftovers)
        WriteBytes(drive.HostPath("dir/" + name), "left");
    for (const std::string& name : kept) {
        if (name.ends_with("dirdirdirdir"))
            std::filesystem::create_directory(drive.HostPath("dir/" + name));
        else if (name.ends_with("linklinklink"))
            symlink("file.dat", drive.HostPath("dir/" + name).c_str());
        else
            WriteBytes(drive.HostPath("dir/" + name), "kept");
    }
    RemoveInterruptedSaves("c:\\dir\\file.dat");
    QStringList expected;
    for (const std::string& name : kept)
        expected << QString::fromStdString(name);
    // Both lists are sorted the same way before comparing, since QDir's own order ignores case and
    // QStringList's sort does not.
    QStringList after = Entries(drive.HostPath("dir"));
    after.sort();
    expected.sort();
    EXPECT_EQ(after.join(' ').toStdString(), expected.join(' ').toStdString());
}

TEST(CopyFile, CopiesTheBytesAndThePermissionBits)
{
    TempDrive drive;
    const std::string bytes(10000, 'b');
    WriteBytes(drive.HostPath("dir/file.dat"), bytes);
    ASSERT_EQ(chmod(drive.HostPath("dir/file.dat").c_str(), 0600), 0);
    WriteBytes(drive.HostPath("dir/file.bak"), "an older copy");
    // The older copy starts at 0644 and must end at 0600, so the bits come from the source and not
    // from the file replaced.
    ASSERT_EQ(chmod(drive.HostPath("dir/file.bak").c_str(), 0644), 0);
    CopyFile("c:\\dir\\file.dat", "c:\\dir\\file.bak");
    EXPECT_EQ(ReadBytes(drive.HostPath("dir/file.bak")), bytes);
    EXPECT_EQ(PermissionBits(drive.HostPath("dir/file.bak")), 0600u);
    EXPECT_EQ(Entries(drive.HostPath("dir")), (QStringList{"file.bak", "file.dat"}));
}

// Whichever side fails, the error names the copy, and the copy is as it was.
TEST(CopyFile, AFailureOnEitherSideIsACreateErrorForTheCopy)
{
    const KindsDrive drive;
    WriteBytes(drive.HostPath("dir/file.bak"), "an older copy");
    // The first two rows fail on the source, the last two on the copy's side: a folder that isn't
    // there, and a folder in the place of the file.
    const struct {
        const char* From;
        const char* To;
    } cases[] = {
        {"c:\\dir\\missing.dat", "c:\\dir\\file.bak"},
        {"c:\\dir\\fifo", "c:\\dir\\file.bak"},
        {"c:\\dir\\file.dat", "c:\\missing\\file.bak"},
        {"c:\\dir\\file.dat", "c:\\dir\\folder"},
    };
    for (const auto& [from, to] : cases)
        EXPECT_THROW_MSG(CopyFile(from, to), EFCreateError, std::string("Cannot create file ") + to);
    EXPECT_EQ(ReadBytes(drive.HostPath("dir/file.bak")), "an older copy");
    // A failed copy must not make the missing folder either.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(drive.HostPath("missing"))));
}

// A staged copy waits whole under its temporary name; one its maker does not commit is gone with
// it, and one its maker moved is left where it went.
TEST(TFileCopy, WaitsStagedForItsMakerAndLeavesNothingItDidNotPlace)
{
    TempDrive drive;
    WriteBytes(drive.HostPath("dir/file.dat"), "the list");
    WriteBytes(drive.HostPath("dir/file.bak"), "an older copy");
    {
        const TFileCopy copy("c:\\dir\\file.dat", "c:\\dir\\file.bak");
        const std::optional<QString> waiting = DosPathToHost(copy.TemporaryName());
        ASSERT_TRUE(waiting);
        EXPECT_EQ(ReadBytes(waiting->toStdString()), "the list");
        EXPECT_EQ(ReadBytes(drive.HostPath("dir/file.bak")), "an older copy");
    }
    EXPECT_EQ(Entries(drive.HostPath("dir")), (QStringList{"file.bak", "file.dat"}));
    {
        const TFileCopy copy("c:\\dir\\file.dat", "c:\\dir\\file.bak");
        ASSERT_TRUE(MoveFile(copy.TemporaryName(), "c:\\dir\\file.b01"));
    }
    EXPECT_EQ(ReadBytes(drive.HostPath("dir/file.b01")), "the list");
    EXPECT_EQ(Entries(drive.HostPath("dir")), (QStringList{"file.b01", "file.bak", "file.dat"}));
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
    EXPECT_EQ(stream.Commit(), 0);
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(Entries(drive.HostPath("dir")), QStringList{"file.dat"});
}

// A staged file waits, whole, under a temporary name beside the file, which is still the old one.
// The stream removes it when it goes, unless the caller has moved it into place.
TEST(TSaveFileStream, AStagedFileWaitsUnderItsTemporaryNameForCommitOrTheCaller)
{
    TempDrive drive;
    WriteBytes(drive.HostPath("dir/file.dat"), "old");
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved by the caller" : "left to the stream");
        {
            TSaveFileStream stream("c:\\dir\\file.dat", TSaveLinks::Replace);
            stream.WriteBuffer("new", 3);
            stream.Stage();
            const std::string temporary = stream.TemporaryName();
            EXPECT_TRUE(std::regex_match(temporary, std::regex(R"(c:\\dir\\\.file\.dat\.~save-[0-9a-z]{12})")))
                << temporary;
            EXPECT_EQ(ReadBytes(QFile::encodeName(*DosPathToHost(temporary)).toStdString()), "new");
            EXPECT_EQ(ReadBytes(drive.HostPath("dir/file.dat")), "old");
            if (moved) {
                ASSERT_TRUE(MoveFile(temporary, "c:\\dir\\moved.dat"));
            }
        }
        EXPECT_EQ(Entries(drive.HostPath("dir")),
                  moved ? QStringList({"file.dat", "moved.dat"}) : QStringList{"file.dat"});
    }
    EXPECT_EQ(ReadBytes(drive.HostPath("dir/moved.dat")), "new");

    TSaveFileStream stream("c:\\dir\\file.dat");
    stream.WriteBuffer("newer", 5);
    stream.Stage();
    EXPECT_EQ(stream.Commit(), 0);
    EXPECT_EQ(ReadBytes(drive.HostPath("dir/file.dat")), "newer");
    EXPECT_EQ(stream.Written(), FileIdentity("c:\\dir\\file.dat"));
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
        EXPECT_EQ(stream.Commit(), 0);
    }
    EXPECT_EQ(PermissionBits(old), 0640u);
    EXPECT_EQ(PermissionBits(drive.HostPath("new.dat")), 0600u);
}

// Told to replace links as names, a save replaces the link itself, whether it leads to a file or
// nowhere, and never touches or makes what it led to; the file in place is the one it says.
TEST(TSaveFileStream, ReplacesALinkAsANameWhenToldTo)
{
    const KindsDrive drive;
    for (const char* name : {"c:\\dir\\link.dat", "c:\\dir\\dangling.dat"}) {
        TSaveFileStream stream(name, TSaveLinks::Replace);
        stream.WriteBuffer("new", 3);
        EXPECT_EQ(stream.Commit(), 0);
        EXPECT_EQ(stream.Written(), FileIdentity(name));
    }
    EXPECT_EQ(ReadBytes(drive.HostPath("dir/file.dat")), "x");
    EXPECT_FALSE(std::filesystem::exists(drive.HostPath("dir/nowhere.dat")));
    for (const char* name : {"dir/link.dat", "dir/dangling.dat"}) {
        EXPECT_FALSE(std::filesystem::is_symlink(drive.HostPath(name))) << name;
        EXPECT_EQ(ReadBytes(drive.HostPath(name)), "new") << name;
    }
    EXPECT_THROW_MSG(TSaveFileStream("c:\\dir\\folder", TSaveLinks::Replace), EFCreateError,
                     "Cannot create file c:\\dir\\folder");
}

// The attributes given take the place of the replaced file's, and a new file has them too.
TEST(TSaveFileStream, GivesTheAttributesItIsGiven)
{
    TempDrive drive;
    WriteBytes(drive.HostPath("old.dat"), "old");
    const TFileAttributes attributes{0604, geteuid(), getegid()};
    for (const char* name : {"c:\\old.dat", "c:\\new.dat"}) {
        TSaveFileStream stream(name, TSaveLinks::Follow, attributes);
        stream.WriteBuffer("x", 1);
        EXPECT_EQ(stream.Commit(), 0);
    }
    EXPECT_EQ(PermissionBits(drive.HostPath("old.dat")), 0604u);
    EXPECT_EQ(PermissionBits(drive.HostPath("new.dat")), 0604u);
}

// A move is one of names: a file and a link move as they are, the link's target untouched; a
// name that is not there is nothing to move; a folder is never moved.
TEST(MoveFile, MovesFilesAndLinksAsNames)
{
    const KindsDrive drive;
    // The link goes first, while its target still exists; once file.dat has moved too, moved-link
    // leads nowhere.
    EXPECT_TRUE(MoveFile("c:\\dir\\link.dat", "c:\\dir\\moved-link"));
    // Reads the link's text instead of following it, to show that the target was carried over
    // unchanged.
    EXPECT_EQ(std::filesystem::read_symlink(drive.HostPath("dir/moved-link")), "file.dat");
    EXPECT_TRUE(MoveFile("c:\\dir\\file.dat", "c:\\dir\\plain-moved"));
    EXPECT_EQ(ReadBytes(drive.HostPath("dir/plain-moved")), "x");
    // A missing source counts as success, so true doesn't mean that the new name exists.
    EXPECT_TRUE(MoveFile("c:\\dir\\missing", "c:\\dir\\anything"));
    EXPECT_FALSE(std::filesystem::exists(drive.HostPath("dir/anything")));
    EXPECT_FALSE(MoveFile("c:\\dir\\folder", "c:\\dir\\moved-folder"));
    EXPECT_TRUE(std::filesystem::is_directory(drive.HostPath("dir/folder")));
}

namespace {

struct StickyName {
    const char* Name;
    char Kind;   // 'f' a file, 'l' a symbolic link, 'd' a folder
    bool Sticky; // the folder has the sticky bit
    uid_t FolderOwner;
    uid_t NameOwner;
    bool ByRoot;        // else by OtherUser
    TNameKind Expected; // as NameKind tells it, which the kernel's rename must bear out
};

void PrintTo(const StickyName& name, std::ostream* out)
{
    *out << name.Name;
}

class StickyNameTest : public testing::TestWithParam<StickyName> {};

// A user other than OtherUser.
constexpr uid_t Someone = OtherUser + 1;

} // namespace

// In a sticky folder, a name that is neither this user's nor in this user's folder is Unmovable
// to a user without CAP_FOWNER, whatever it is; MoveFile refuses it with EPERM and moves nothing.
// Every other name is what it is. The kernel agrees: a rename of the name succeeds exactly when
// it is not Unmovable (a folder of this user's own renames too, but is Other: no move takes one).
TEST_P(StickyNameTest, IsUnmovableExactlyWhereTheKernelRefusesToMoveIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "other users need root";
    const StickyName& sticky = GetParam();
    const TempDrive drive;
    const std::string folder = drive.HostPath("dir");
    const std::string name = drive.HostPath("dir/name");
    ASSERT_EQ(chmod(drive.HostPath("").c_str(), 0755), 0);
    std::filesystem::create_directory(folder);
    ASSERT_EQ(chown(folder.c_str(), sticky.FolderOwner, sticky.FolderOwner), 0);
    ASSERT_EQ(chmod(folder.c_str(), sticky.Sticky ? 01777 : 0777), 0);
    if (sticky.Kind == 'f')
        WriteBytes(name, "x");
    else if (sticky.Kind == 'l')
        ASSERT_EQ(symlink("elsewhere", name.c_str()), 0);
    else
        std::filesystem::create_directory(name);
    ASSERT_EQ(lchown(name.c_str(), sticky.NameOwner, sticky.NameOwner), 0);

    const WaitingChild child([&] {
        if (!sticky.ByRoot && !BecomeOtherUser({}))
            return 'u';
        const TNameKind kind = NameKind("c:\\dir\\name");
        if (kind == TNameKind::Unmovable && (MoveFile("c:\\dir\\name", "c:\\dir\\moved") || errno != EPERM))
            return 'm';
        const bool renamed = std::rename(name.c_str(), (name + ".renamed").c_str()) == 0;
        if (renamed == (kind == TNameKind::Unmovable))
            return 'k';
        return static_cast<char>('0' + static_cast<int>(kind));
    });
    EXPECT_EQ(child.Answer(), '0' + static_cast<int>(sticky.Expected))
        << "u: no user change, m: MoveFile moved it, k: the kernel disagrees";
}

INSTANTIATE_TEST_SUITE_P(
    MoveFile, StickyNameTest,
    testing::Values(StickyName{"AnothersFile", 'f', true, 0, Someone, false, TNameKind::Unmovable},
                    StickyName{"AnothersLink", 'l', true, 0, Someone, false, TNameKind::Unmovable},
                    StickyName{"AnothersFolder", 'd', true, 0, Someone, false, TNameKind::Unmovable},
                    StickyName{"ItsOwnFile", 'f', true, 0, OtherUser, false, TNameKind::Movable},
                    StickyName{"ItsOwnFolder", 'd', true, 0, OtherUser, false, TNameKind::Other},
                    StickyName{"AnothersFileInItsOwnFolder", 'f', true, OtherUser, Someone, false, TNameKind::Movable},
                    StickyName{"AnothersFileWithoutTheStickyBit", 'f', false, 0, Someone, false, TNameKind::Movable},
                    StickyName{"AnothersFileToRoot", 'f', true, Someone, Someone, true, TNameKind::Movable}),
    [](const testing::TestParamInfo<StickyName>& info) { return std::string(info.param.Name); });
