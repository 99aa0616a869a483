// A held folder is the only folder its files are read from and written to: once its path leads
// elsewhere, every file step on it fails unmade and says why, and the folder put in its place is
// never touched.

#include "platform/files/HeldFolder.h"
#include "platform/errors/Exceptions.h"
#include "platform/files/FileFault.h"
#include "platform/files/FileKind.h"
#include "platform/files/FileMove.h"
#include "platform/files/TFileStream.h"
#include "platform/files/TSaveFileStream.h"
#include "tests/support/ExpectError.h"
#include "tests/support/TempDrive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace {

const std::string Folder = "c:\\data";
const std::string List = "c:\\data\\list.dat";

// The folder data on the drive, held, with a list in it, and a folder trap beside it that is
// empty.
class HeldFolderTest : public testing::Test {
protected:
    HeldFolderTest()
    {
        WriteBytes(FDrive.HostPath("data/list.dat"), "old\r\n");
        std::filesystem::create_directory(FDrive.HostPath("trap"));
        FHeld.emplace(Folder);
    }

    // Another program moves the folder aside and puts a link to the trap in its place.
    void SwapFolder() const
    {
        std::filesystem::rename(FDrive.HostPath("data"), FDrive.HostPath(".aside"));
        std::filesystem::create_directory_symlink("trap", FDrive.HostPath("data"));
    }

    // The reason under a box for the error's fault.
    static QString Why(const EStreamError& error) { return error.Fault() ? FileFaultLine(*error.Fault()) : QString(); }

    TempDrive FDrive;
    std::optional<THeldFolder> FHeld;
};

} // namespace

TEST_F(HeldFolderTest, AFolderSwappedInItsPlaceIsNeverReadOrWritten)
{
    ASSERT_TRUE(FHeld->Held());
    ASSERT_TRUE(IsFolderHeld(Folder));
    SwapFolder();

    EXPECT_EQ(FileHostPath(List), std::nullopt);
    EXPECT_EQ(FileKind(List), TFileKind::Other);
    EXPECT_FALSE(SyncFolder(Folder));
    EXPECT_FALSE(MoveFile(List, "c:\\data\\list.bak"));
    EXPECT_THROW_MSG(TFileStream stream(List), EFOpenError, "Cannot open file " + List);
    try {
        TSaveFileStream stream(List);
        ADD_FAILURE() << "the save went ahead";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(error.Message(), "Cannot create file " + List);
        EXPECT_TRUE(Why(error).contains("its folder was replaced")) << Why(error).toStdString();
    }
    EXPECT_TRUE(std::filesystem::is_empty(FDrive.HostPath("trap")));
    EXPECT_EQ(ReadBytes(FDrive.HostPath(".aside/list.dat")), "old\r\n");

    // Once the path leads to the held folder again, so do the steps.
    std::filesystem::remove(FDrive.HostPath("data"));
    std::filesystem::rename(FDrive.HostPath(".aside"), FDrive.HostPath("data"));
    EXPECT_EQ(FileKind(List), TFileKind::Regular);
}

// A save that began before the swap fails at its next step, and its new file never takes a name
// in the folder put in the held one's place.
TEST_F(HeldFolderTest, ASaveUnderWayWhenTheFolderIsSwappedFailsUnmade)
{
    for (const bool staged : {false, true}) {
        SCOPED_TRACE(staged ? "swapped once the new file was staged" : "swapped while it was written");
        std::optional<TSaveFileStream> stream(std::in_place, List);
        stream->WriteBuffer("new\r\n", 5);
        if (staged)
            stream->Stage();
        SwapFolder();
        EXPECT_THROW_MSG((void)stream->Commit(), EFCreateError, "Cannot create file " + List);
        stream.reset();
        EXPECT_TRUE(std::filesystem::is_empty(FDrive.HostPath("trap")));
        EXPECT_EQ(ReadBytes(FDrive.HostPath(".aside/list.dat")), "old\r\n");
        std::filesystem::remove(FDrive.HostPath("data"));
        std::filesystem::rename(FDrive.HostPath(".aside"), FDrive.HostPath("data"));
    }
}

// A held folder that is deleted holds nothing more: the folder made in its place is a new one,
// which a new holder holds.
TEST_F(HeldFolderTest, ADeletedFolderIsHeldNoLonger)
{
    std::filesystem::remove_all(FDrive.HostPath("data"));
    std::filesystem::create_directory(FDrive.HostPath("data"));
    EXPECT_FALSE(FHeld->Held());
    EXPECT_FALSE(IsFolderHeld(Folder));
    EXPECT_NE(FileHostPath(List), std::nullopt);

    const THeldFolder anew(Folder);
    EXPECT_TRUE(anew.Held());
    EXPECT_TRUE(IsFolderHeld(Folder));
}
