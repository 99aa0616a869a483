// What the window does for a list it could not load and for a change it could not save: a list
// file the program failed to read is never replaced without a copy, and a change that is only on
// screen is not dropped in silence when the window closes.

#include "app/ListBackups.h"
#include "app/ListFile.h"
#include "platform/files/FileFault.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/ListFilePaths.h"
#include "tests/support/WithoutCapability.h"

#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>

#include <linux/capability.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString KeptBox = QString::fromStdString("The list that could not be read is kept as " + ListBackupPath() + ".");
const QString CloseQuestion =
    QString::fromStdString("The last change could not be saved to " + std::string(ListFilePath) + ". Close anyway?");
const QString LoadQuestion =
    QString::fromStdString("The last change could not be saved to " + std::string(ListFilePath) + ". Load anyway?");
const QString CannotCreate = QString::fromStdString("Cannot create file " + std::string(ListFilePath) + ".");
const std::string Unreadable = std::string(5000, 'x') + "\r\nafter the long line\r\n";

class SavedList : public ProgramTest {
public:
    std::optional<std::string> BackupBytes() const { return ReadBytes(FDrive.HostPath(ListBackupOnDrive())); }

    void Add(const QString& entry)
    {
        TypeIntoEntry(entry);
        Click(FForm->Button3);
    }
};

struct UnreadList {
    const char* Name;
    std::string Bytes; // the list file that cannot be loaded
    const char* Box;   // the error of its load
    bool ByLoadList;   // the load that fails is "load list" rather than the one at start-up
};

void PrintTo(const UnreadList& list, std::ostream* out)
{
    *out << list.Name;
}

class FailedLoad : public SavedList, public testing::WithParamInterface<UnreadList> {};

} // namespace

// After a load that failed, the next save first keeps the file exactly as it is on disk, over an
// older backup, and says so in a box; then it saves the list on screen. The saves after it are
// saves as before.
TEST_P(FailedLoad, TheNextSaveKeepsTheFileFirstAndSaysSoOnce)
{
    const UnreadList& unread = GetParam();
    WriteBytes(FDrive.HostPath(ListBackupOnDrive()), "an older backup");
    std::vector<std::string> shown;
    if (unread.ByLoadList) {
        WriteListFileBytes(ListFileOf({"Zed 1"}));
        Start();
        WriteListFileBytes(unread.Bytes);
        Click(FForm->Button5);
        shown = {"Zed 1"};
    } else {
        WriteListFileBytes(unread.Bytes);
        Start();
    }
    ASSERT_EQ(BoxTexts(), std::vector<QString>{unread.Box});
    EXPECT_EQ(Entries(), shown) << "a failed load changes nothing";

    Add("Anna 1");
    shown.push_back("Anna 1");
    ASSERT_EQ(BoxTexts(), (std::vector<QString>{unread.Box, KeptBox}));
    EXPECT_EQ(FBoxes.back().Icon, QMessageBox::Information);
    EXPECT_EQ(FBoxes.back().Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(FBoxes.back().Caption, "phonelist");
    EXPECT_EQ(FWindowUpAtBox.back(), true);
    EXPECT_EQ(BackupBytes(), unread.Bytes);
    EXPECT_EQ(ListFileBytes(), ListFileOf(shown));

    Add("Bernd 2");
    shown.push_back("Bernd 2");
    EXPECT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(BackupBytes(), unread.Bytes);
    EXPECT_EQ(ListFileBytes(), ListFileOf(shown));
}

INSTANTIATE_TEST_SUITE_P(Loads, FailedLoad,
                         testing::Values(UnreadList{"LineTooLongAtStartUp", Unreadable, "Line too long.", false},
                                         UnreadList{"MoreLinesThanAListHoldsAtStartUp",
                                                    ListFileOf(std::vector<std::string>(TStrings::MaxCount + 1, "x")),
                                                    "Unable to insert a line.", false},
                                         UnreadList{"LineTooLongOnLoadList", Unreadable, "Line too long.", true}),
                         [](const testing::TestParamInfo<UnreadList>& info) { return std::string(info.param.Name); });

TEST_F(SavedList, ASuccessfulLoadAfterAFailedOneLeavesNothingToKeep)
{
    WriteListFileBytes(Unreadable);
    Start();
    WriteListFileBytes(ListFileOf({"Zed 1"}));
    Click(FForm->Button5);
    Add("Anna 1");
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"Line too long."});
    EXPECT_FALSE(BackupBytes());
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Zed 1", "Anna 1"}));
}

// Without the copy the file is not replaced: the save fails naming the backup, and the next
// save tries again.
TEST_F(SavedList, WhenTheCopyCannotBeMadeTheListFileStays)
{
    WriteListFileBytes(Unreadable);
    Start();
    std::filesystem::create_directory(FDrive.HostPath(ListBackupOnDrive()));
    Add("Anna 1");
    EXPECT_EQ(BoxTexts(),
              (std::vector<QString>{"Line too long.",
                                    QString::fromStdString("Cannot create file " + ListBackupPath() + ".")}));
    EXPECT_EQ(ListFileBytes(), Unreadable);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Anna 1"}) << "the list shows the change";

    std::filesystem::remove(FDrive.HostPath(ListBackupOnDrive()));
    Add("Bernd 2");
    EXPECT_EQ(BoxTexts().back(), KeptBox);
    EXPECT_EQ(BackupBytes(), Unreadable);
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Anna 1", "Bernd 2"}));
}

// A list deleted while the window is open is saved anew with the mode and group it was known
// with, not as the umask makes a new file: a private list stays private.
TEST_F(SavedList, AListDeletedWhileOpenIsSavedAnewAsItWasKnown)
{
    WriteListFileBytes(ListFileOf({"Zed 1"}));
    const std::string list = ListFileHostPath();
    ASSERT_EQ(chmod(list.c_str(), 0600), 0);
    const gid_t group = geteuid() == 0 ? 4322 : getegid();
    ASSERT_EQ(chown(list.c_str(), geteuid(), group), 0);
    const mode_t umaskBefore = umask(022);
    Start();
    std::filesystem::remove(list);
    Add("Anna 1");
    umask(umaskBefore);

    struct stat saved {};
    ASSERT_EQ(stat(list.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 07777, 0600u);
    EXPECT_EQ(saved.st_gid, group);
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Zed 1", "Anna 1"}));
    EXPECT_EQ(FBoxes.size(), 0u);
}

// While the last save has failed, closing asks first, with No as the default that keeps the
// window. Once a save succeeds, or a load replaces what was on screen, closing is as before.
TEST_F(SavedList, AfterAFailedSaveClosingAsksFirst)
{
    Start();
    std::filesystem::remove_all(FDrive.HostPath(ListFolderOnDrive()));
    Add("Anna 1");
    ASSERT_EQ(BoxTexts(), std::vector<QString>{CannotCreate});

    FForm->Close();
    ASSERT_EQ(BoxTexts(), (std::vector<QString>{CannotCreate, CloseQuestion}));
    const TMessageBoxRequest& question = FBoxes.back();
    EXPECT_EQ(question.Caption, "phonelist");
    EXPECT_EQ(question.Icon, QMessageBox::Warning);
    EXPECT_EQ(question.Buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.DefaultButton, QMessageBox::No);
    EXPECT_TRUE(FForm->Handle()->isVisible()) << "No keeps the window";

    std::filesystem::create_directory(FDrive.HostPath(ListFolderOnDrive()));
    Click(FForm->Button3);
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Anna 1", "Anna 1"}));
    FForm->Close();
    EXPECT_EQ(FBoxes.size(), 2u) << "no question after a successful save";
    EXPECT_FALSE(FForm->Handle()->isVisible());
}

TEST_F(SavedList, YesCloses)
{
    Start();
    std::filesystem::remove_all(FDrive.HostPath(ListFolderOnDrive()));
    Add("Anna 1");
    FAnswers = {QMessageBox::Yes};
    FForm->Close();
    EXPECT_EQ(BoxTexts().back(), CloseQuestion);
    EXPECT_FALSE(FForm->Handle()->isVisible());
}

// While the last save has failed, "load list" asks first, No the default: No keeps the unsaved
// entry on screen, and closing still asks; Yes loads, and then closing asks nothing.
TEST_F(SavedList, ALoadAfterAFailedSaveAsksFirst)
{
    Start();
    std::filesystem::remove_all(FDrive.HostPath(ListFolderOnDrive()));
    Add("unsaved");
    WriteListFileBytes(ListFileOf({"Zed 1"}));

    Click(FForm->Button5);
    ASSERT_EQ(BoxTexts(), (std::vector<QString>{CannotCreate, LoadQuestion}));
    const TMessageBoxRequest& question = FBoxes.back();
    EXPECT_EQ(question.Icon, QMessageBox::Warning);
    EXPECT_EQ(question.Buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.DefaultButton, QMessageBox::No);
    EXPECT_EQ(
        question.Informative,
        QStringLiteral("It is %1 on this computer.").arg(QString::fromStdString(FDrive.HostPath(ListFileOnDrive()))));
    EXPECT_EQ(Entries(), std::vector<std::string>{"unsaved"}) << "No keeps the list";
    FForm->Close();
    EXPECT_EQ(BoxTexts().back(), CloseQuestion) << "and what it did not save";
    EXPECT_TRUE(FForm->Handle()->isVisible());

    FAnswers = {QMessageBox::Yes};
    Click(FForm->Button5);
    EXPECT_EQ(BoxTexts().back(), LoadQuestion);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Zed 1"});
    const std::size_t boxes = FBoxes.size();
    FForm->Close();
    EXPECT_EQ(FBoxes.size(), boxes);
    EXPECT_FALSE(FForm->Handle()->isVisible());
}

namespace {

const QString ChangedOutsideBox =
    QString::fromStdString(std::string(ListFilePath) + " was changed outside the phone list; that version is kept as " +
                           ListBackupPath() + ".");
const QString LeftOutBox = QString::fromStdString(
    std::string(ListFilePath) + " held more than the list could show; the file as it was is kept as " +
    ListBackupPath() + ".");

struct OutsideChange {
    const char* Name;
    bool ListAtStart;                            // a list file is there when the program starts
    void (*Change)(const std::string& hostPath); // what another program does to it then
    bool Kept;                                   // the next add keeps the file on disk first
};

void PrintTo(const OutsideChange& change, std::ostream* out)
{
    *out << change.Name;
}

class ChangedOutside : public SavedList, public testing::WithParamInterface<OutsideChange> {};

} // namespace

// A list file that another program changed, replaced or made while the window was open is kept
// as it is on disk before the next add replaces it, and the box says so; once kept, the saves
// after it are saves as before. One deleted in the meantime is simply saved anew.
TEST_P(ChangedOutside, TheNextAddKeepsWhatIsOnDiskFirst)
{
    const OutsideChange& change = GetParam();
    std::vector<std::string> shown;
    if (change.ListAtStart) {
        shown = {"alpha", "beta"};
        WriteListFileBytes(ListFileOf(shown));
    }
    Start();
    change.Change(ListFileHostPath());
    const std::optional<std::string> outside = ListFileBytes();

    Add("delta");
    shown.push_back("delta");
    EXPECT_EQ(ListFileBytes(), ListFileOf(shown));
    if (!change.Kept) {
        EXPECT_TRUE(FBoxes.empty());
        EXPECT_FALSE(BackupBytes());
        return;
    }
    ASSERT_EQ(BoxTexts(), std::vector<QString>{ChangedOutsideBox});
    EXPECT_EQ(FBoxes.back().Icon, QMessageBox::Information);
    EXPECT_EQ(BackupBytes(), outside) << "the outside version, byte for byte";

    Add("epsilon");
    shown.push_back("epsilon");
    EXPECT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(BackupBytes(), outside);
    EXPECT_EQ(ListFileBytes(), ListFileOf(shown));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedOutside,
    testing::Values(
        OutsideChange{"ALineAppended", true,
                      [](const std::string& file) { WriteBytes(file, *ReadBytes(file) + "gamma\r\n"); }, true},
        // As an editor saves: a new file renamed over the old one, of the same size.
        OutsideChange{"RewrittenAsAnEditorDoes", true,
                      [](const std::string& file) {
                          WriteBytes(file + ".new", ListFileOf({"alpha", "bet4"}));
                          ASSERT_EQ(std::rename((file + ".new").c_str(), file.c_str()), 0);
                      },
                      true},
        OutsideChange{"MadeWhereThereWasNone", false,
                      [](const std::string& file) { WriteBytes(file, ListFileOf({"from elsewhere"})); }, true},
        OutsideChange{"Deleted", true, [](const std::string& file) { std::filesystem::remove(file); }, false}),
    [](const testing::TestParamInfo<OutsideChange>& info) { return std::string(info.param.Name); });

// The box that says a version was kept comes once the save is over: while it is up, the list
// file is already the list saved, and a change another program makes meanwhile is on disk
// afterwards, for the next save to keep.
TEST_F(SavedList, TheBackupBoxComesAfterTheSaveAndAChangeWhileItIsUpIsKeptNext)
{
    WriteListFileBytes(ListFileOf({"alpha"}));
    Start();
    WriteListFileBytes(ListFileOf({"alpha", "outside"}));
    std::vector<std::optional<std::string>> atTheBoxes;
    FApplication.SetMessageBoxHook([this, &atTheBoxes](const TMessageBoxRequest& box) {
        FBoxes.push_back(box);
        atTheBoxes.push_back(ListFileBytes());
        if (atTheBoxes.size() == 1)
            WriteListFileBytes(*atTheBoxes.back() + "while the box is up\r\n");
        return box.DefaultButton;
    });

    Add("beta");
    ASSERT_EQ(BoxTexts(), std::vector<QString>{ChangedOutsideBox});
    EXPECT_EQ(atTheBoxes.front(), ListFileOf({"alpha", "beta"})) << "the list is saved before the box";
    EXPECT_EQ(BackupBytes(), ListFileOf({"alpha", "outside"}));
    EXPECT_EQ(ListFileBytes(), ListFileOf({"alpha", "beta", "while the box is up"}));

    Add("gamma");
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{ChangedOutsideBox, ChangedOutsideBox}));
    EXPECT_EQ(BackupBytes(), ListFileOf({"alpha", "beta", "while the box is up"}));
    EXPECT_EQ(ReadBytes(FDrive.HostPath(ListOlderBackupOnDrive(1))), ListFileOf({"alpha", "outside"}));
    EXPECT_EQ(ListFileBytes(), ListFileOf({"alpha", "beta", "gamma"}));
}

// Where another user's file holds the newest backup's name in a sticky folder, the box names the
// backup where it went, in its text and in the line that says where it is on this computer.
TEST_F(SavedList, TheBoxNamesTheBackupWhereItWent)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's file needs root";
    const std::string folder = FDrive.HostPath(ListFolderOnDrive());
    ASSERT_EQ(chown(folder.c_str(), 4321, 4322), 0);
    ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
    WriteBytes(FDrive.HostPath(ListBackupOnDrive()), "another user's");
    ASSERT_EQ(chown(FDrive.HostPath(ListBackupOnDrive()).c_str(), 4323, 4323), 0);
    WriteListFileBytes(ListFileOf({"alpha"}));
    Start();
    WriteListFileBytes(ListFileOf({"alpha", "outside"}));
    {
        const WithoutCapability asAnotherUser(CAP_FOWNER);
        ASSERT_TRUE(asAnotherUser.Dropped());
        Add("beta");
    }

    const std::string kept = ListOlderBackupPath(1);
    ASSERT_EQ(
        BoxTexts(),
        std::vector<QString>{QString::fromStdString(
            std::string(ListFilePath) + " was changed outside the phone list; that version is kept as " + kept + ".")});
    EXPECT_TRUE(FBoxes.back().Informative.contains(ShownHostPathOf(kept))) << FBoxes.back().Informative.toStdString();
    EXPECT_EQ(BackupBytes(), "another user's");
    EXPECT_EQ(ReadBytes(FDrive.HostPath(ListOlderBackupOnDrive(1))), ListFileOf({"alpha", "outside"}));
    EXPECT_EQ(ListFileBytes(), ListFileOf({"alpha", "beta"}));
}

// After a failed load the file is kept once, with the failed load's box, even when it was also
// changed outside since.
TEST_F(SavedList, AFailedLoadAndAnOutsideChangeKeepOneBackup)
{
    WriteListFileBytes(Unreadable);
    Start();
    WriteListFileBytes(Unreadable + "more\r\n");
    Add("Anna 1");
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{"Line too long.", KeptBox}));
    EXPECT_EQ(BackupBytes(), Unreadable + "more\r\n");
    EXPECT_FALSE(ReadBytes(FDrive.HostPath(ListOlderBackupOnDrive(1))));
}

namespace {

struct PartlyRead {
    const char* Name;
    std::string Bytes;
    std::vector<std::string> Shown; // what the load shows
    bool Kept;                      // the next add keeps the file first
};

void PrintTo(const PartlyRead& list, std::ostream* out)
{
    *out << list.Name;
}

class LeftOut : public SavedList, public testing::WithParamInterface<PartlyRead> {};

} // namespace

// A load that had to leave some of the file out shows what it could and counts as a load, but
// the next add keeps the file as it was first, and says so. A single Ctrl-Z at the end, as DOS
// programs wrote it, leaves nothing out.
TEST_P(LeftOut, TheNextAddKeepsTheWholeFileFirst)
{
    const PartlyRead& list = GetParam();
    WriteListFileBytes(list.Bytes);
    Start();
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(Entries(), list.Shown);

    Add("delta");
    std::vector<std::string> saved = list.Shown;
    saved.push_back("delta");
    EXPECT_EQ(ListFileBytes(), ListFileOf(saved));
    if (list.Kept) {
        EXPECT_EQ(BoxTexts(), std::vector<QString>{LeftOutBox});
        EXPECT_EQ(BackupBytes(), list.Bytes);
    } else {
        EXPECT_TRUE(FBoxes.empty());
        EXPECT_FALSE(BackupBytes());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loads, LeftOut,
    testing::Values(PartlyRead{"AZeroByte", std::string("alpha\r\nbe\0ta\r\ngamma\r\n", 20), {"alpha", "be"}, true},
                    PartlyRead{"ACtrlZInTheMiddle",
                               "alpha\r\n\x1A"
                               "beta\r\n",
                               {"alpha"},
                               true},
                    PartlyRead{"ALineOf300Bytes",
                               "alpha\r\n" + std::string(300, 'x') + "\r\n",
                               {"alpha", std::string(255, 'x')},
                               true},
                    PartlyRead{"AFinalCtrlZ", "alpha\r\nbeta\r\n\x1A", {"alpha", "beta"}, false},
                    // What was left out is the graver news.
                    PartlyRead{"AZeroByteInAFileInUtf8", std::string("Zo\xC3\xAB\r\n\0", 7), {"Zo\u00EB"}, true}),
    [](const testing::TestParamInfo<PartlyRead>& info) { return std::string(info.param.Name); });

// A list file in UTF-8 from an editor reads as its characters, whatever they are, and is
// saved in UTF-8 again, beginning as it began: with a byte order mark or without one. There is
// nothing to keep, and nothing to say.
TEST_F(SavedList, AFileInUtf8IsSavedInUtf8WithNoBackupAndNoBox)
{
    const std::string names = "M\u00FCller, J\u00FCrgen 1\r\nDvo\u0159\u00E1k, Anton\u00EDn 2\r\n";
    Start();
    for (const std::string& mark : {std::string(), std::string("\uFEFF")}) {
        SCOPED_TRACE(mark.empty() ? "without a mark" : "with a mark");
        WriteListFileBytes(mark + names);
        Click(FForm->Button5);
        EXPECT_EQ(Entries(),
                  (std::vector<std::string>{"M\u00FCller, J\u00FCrgen 1", "Dvo\u0159\u00E1k, Anton\u00EDn 2"}));

        Add("Anna 3");
        EXPECT_EQ(ListFileBytes(), mark + names + "Anna 3\r\n");
        Click(FForm->Button5);
        Add(QString::fromUtf8("Zo\u00EB 4"));
        EXPECT_EQ(ListFileBytes(), mark + names + "Anna 3\r\nZo\u00EB 4\r\n");
        EXPECT_TRUE(FBoxes.empty());
        EXPECT_FALSE(BackupBytes());
    }
}

// A list in the code page stays in it, byte for byte, until an entry it cannot spell comes: that
// save writes UTF-8, keeps the file as it was first and says so once. From then on the file is
// UTF-8, also once that entry is gone.
TEST_F(SavedList, TheFirstEntryBeyondTheCodePageTurnsTheFileIntoUtf8AndKeepsItFirst)
{
    const std::string old = ListFileOf({"Jos\xE9 1", "\x80 \x81"});
    WriteListFileBytes(old);
    Start();
    Add("Anna 2");
    EXPECT_EQ(ListFileBytes(), old + "Anna 2\r\n");
    Click(FForm->Button5);
    EXPECT_EQ(ListFileBytes(), old + "Anna 2\r\n") << "a load changes nothing";
    EXPECT_TRUE(FBoxes.empty());

    Add(QString::fromUtf8("\u0141ukasiewicz, \u017Baneta 3"));
    const std::vector<std::string> entries = {"Jos\u00E9 1", "\u20AC \u0081", "Anna 2",
                                              "\u0141ukasiewicz, \u017Baneta 3"};
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(ListFileBytes(), ListFileOf(entries));
    EXPECT_EQ(BackupBytes(), old + "Anna 2\r\n");
    ASSERT_EQ(BoxTexts(),
              std::vector<QString>{QString::fromStdString(
                  std::string(ListFilePath) +
                  " now holds entries that Windows-1252 cannot spell; it is saved in UTF-8 from now on, "
                  "and the file as it was is kept as " +
                  ListBackupPath() + ".")});
    EXPECT_EQ(FBoxes.back().Icon, QMessageBox::Information);
    EXPECT_TRUE(FBoxes.back().Informative.contains("on this computer")) << FBoxes.back().Informative.toStdString();

    ClickEntryInList(3);
    Click(FForm->Button4);
    Add("Carla 4");
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Jos\u00E9 1", "\u20AC \u0081", "Anna 2", "Carla 4"}));
    EXPECT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(BackupBytes(), old + "Anna 2\r\n");
}

// The file in the code page stays as it is when it cannot be kept, and the save fails; a list
// that fits the code page again is saved in it, and the next entry beyond it tries again.
TEST_F(SavedList, AFileInTheCodePageThatCannotBeKeptStaysAndTheNextSaveTriesAgain)
{
    const std::string old = ListFileOf({"Jos\xE9 1"});
    WriteListFileBytes(old);
    Start();
    std::filesystem::create_directory(FDrive.HostPath(ListBackupOnDrive()));
    Add(QString::fromUtf8("\u0141ukasz 2"));
    EXPECT_EQ(BoxTexts(), std::vector<QString>{QString::fromStdString("Cannot create file " + ListBackupPath() + ".")});
    EXPECT_EQ(ListFileBytes(), old);

    std::filesystem::remove(FDrive.HostPath(ListBackupOnDrive()));
    ClickEntryInList(1);
    Click(FForm->Button4);
    EXPECT_EQ(ListFileBytes(), old) << "in the code page again";
    EXPECT_EQ(FBoxes.size(), 1u);
    EXPECT_FALSE(BackupBytes());

    Add(QString::fromUtf8("\u0141ukasz 2"));
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Jos\u00E9 1", "\u0141ukasz 2"}));
    EXPECT_EQ(BackupBytes(), old);
    EXPECT_EQ(FBoxes.size(), 2u);
}

// A list never saved has no file to keep: its first save is in UTF-8 when it must be, silently.
TEST_F(SavedList, ANewListIsSavedInUtf8WhenItMustBeWithNoBox)
{
    Start();
    Add(QString::fromUtf8("\u5C71\u7530 6"));
    EXPECT_EQ(ListFileBytes(), "\u5C71\u7530 6\r\n");
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_FALSE(BackupBytes());
}

TEST_F(SavedList, ABackupThatIsALinkIsNeverFollowed)
{
    QTemporaryDir outside;
    const std::string target = QFile::encodeName(outside.filePath("precious")).toStdString();
    WriteBytes(target, "not a list");
    ASSERT_EQ(symlink(target.c_str(), FDrive.HostPath(ListBackupOnDrive()).c_str()), 0);
    WriteListFileBytes(Unreadable);
    Start();
    Add("Anna 1");
    EXPECT_EQ(BoxTexts().back(), KeptBox);
    EXPECT_EQ(ReadBytes(target), "not a list");
    EXPECT_FALSE(std::filesystem::is_symlink(FDrive.HostPath(ListBackupOnDrive())));
    EXPECT_EQ(BackupBytes(), Unreadable);
    EXPECT_EQ(std::filesystem::read_symlink(FDrive.HostPath(ListOlderBackupOnDrive(1))), target);
}

// Each new backup moves the ones before it on by one name, the latest to the first older one and
// so on to the ninth; the nine latest older ones are kept, byte for byte.
TEST_F(SavedList, ABackupMovesTheOlderOnesOnAndNineAreKept)
{
    Start();
    const auto older = [this](int n) { return ReadBytes(FDrive.HostPath(ListOlderBackupOnDrive(n))); };
    std::vector<std::string> outside;
    for (int round = 0; round < 11; ++round) {
        outside.push_back(ListFileOf({"outside " + std::to_string(round)}));
        WriteListFileBytes(outside.back());
        Add("Anna " + QString::number(round));
        ASSERT_EQ(BackupBytes(), outside.back());
        if (round == 1) {
            EXPECT_EQ(older(1), outside[0]) << "the older backup is the first older one";
        }
    }
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(older(n), outside[10 - n]) << ListOlderBackupPath(n);
    EXPECT_FALSE(ReadBytes(FDrive.HostPath(ListOlderBackupOnDrive(10))));
    EXPECT_EQ(FBoxes.size(), 11u);
}

// The backup has the list's permission bits from its start; a group and an owner of another
// need root to give.
TEST_F(SavedList, TheBackupHasTheListsModeOwnerAndGroup)
{
    WriteListFileBytes(Unreadable);
    ASSERT_EQ(chmod(ListFileHostPath().c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(ListFileHostPath().c_str(), 4321, 4322), 0);
    }
    Start();
    Add("Anna 1");
    struct stat backup {};
    ASSERT_EQ(lstat(FDrive.HostPath(ListBackupOnDrive()).c_str(), &backup), 0);
    EXPECT_TRUE(S_ISREG(backup.st_mode));
    EXPECT_EQ(backup.st_mode & 07777, 0640u);
    if (!root)
        GTEST_SKIP() << "the owner and group of another need root";
    EXPECT_EQ(backup.st_uid, 4321u);
    EXPECT_EQ(backup.st_gid, 4322u);
}
