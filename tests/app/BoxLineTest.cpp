// The line under a box that names the list file or a backup: where each file is on this
// computer. The error boxes' lines, with their reasons, are ErrorBoxTest's.

#include "app/ListBackups.h"
#include "app/ListFile.h"
#include "app/TListLock.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/ListFilePaths.h"

#include <filesystem>

namespace {

class BoxLine : public ProgramTest {
public:
    QString Host(const std::string& relative) const { return QString::fromStdString(FDrive.HostPath(relative)); }
};

} // namespace

TEST_F(BoxLine, ABackupBoxNamesTheListAndTheBackupOnThisComputer)
{
    WriteListFileBytes(std::string(5000, 'x'));
    Start();
    TypeIntoEntry("Anna 1");
    Click(FForm->Button3);
    ASSERT_EQ(FBoxes.size(), 2u) << "the failed load's box, then the backup's";
    EXPECT_EQ(FBoxes.back().Informative,
              QStringLiteral("The list is %1 and the backup %2 on this computer.")
                  .arg(Host(ListFileOnDrive()), Host(ListBackupOnDrive())));
}

// Closing anyway after a failed save leaves one line on standard error: the change and where it
// would have gone.
TEST_F(BoxLine, TheCloseQuestionNamesTheListAndClosingAnywaySaysWhatWasLost)
{
    Start();
    std::filesystem::remove_all(FDrive.HostPath(ListFolderOnDrive()));
    TypeIntoEntry("Anna 1");
    Click(FForm->Button3);
    FAnswers = {QMessageBox::Yes};
    testing::internal::CaptureStderr();
    FForm->Close();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes.back().Informative, QStringLiteral("It is %1 on this computer.").arg(Host(ListFileOnDrive())));
    EXPECT_EQ(said,
              "phonelist: the last change was not saved; it would have gone to " + std::string(ListFilePath) + " (" +
                  FDrive.HostPath(ListFileOnDrive()) + ")\n");
}

TEST_F(BoxLine, TheAlreadyOpenBoxNamesTheListAndStandardErrorSaysWhoSaysIt)
{
    WriteListFileBytes("");
    TListLock first;
    ASSERT_TRUE(OpenListAlone(first));
    TListLock second;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(OpenListAlone(second));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "phonelist: " + std::string(ListFilePath) + " is already open in another phone list window.\n");
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes.front().Informative, QStringLiteral("It is %1 on this computer.").arg(Host(ListFileOnDrive())));
}

// A name of the backups' chain that is neither a file, a link nor free stops the backup: the
// line names that name.
TEST_F(BoxLine, ABackupStoppedByAFolderNamesTheFolder)
{
    WriteListFileBytes("Zed 1\r\n\x1A left out");
    std::filesystem::create_directory(FDrive.HostPath(ListOlderBackupOnDrive(5)));
    Start();
    TypeIntoEntry("Anna 1");
    Click(FForm->Button3);
    ASSERT_EQ(BoxTexts(), std::vector<QString>{QString::fromStdString("Cannot create file " + ListBackupPath() + ".")});
    EXPECT_EQ(FBoxes.back().Informative,
              QStringLiteral("It is %1 on this computer: that is a folder, not a file.")
                  .arg(Host(ListOlderBackupOnDrive(5))));
}
