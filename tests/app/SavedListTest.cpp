// What the window does for a list it could not load and for a change it could not save: a list
// file the program failed to read is never replaced without a copy, and a change that is only on
// screen is not dropped in silence when the window closes.

#include "tests/app/ProgramFixture.h"

#include <filesystem>

namespace {

constexpr char KeptBox[] = "The list that could not be read is kept as c:\\tolmar\\ruvo.bak.";
constexpr char CloseQuestion[] = "The last change could not be saved to c:\\tolmar\\ruvo.dat. Close anyway?";
constexpr char CannotCreate[] = "Cannot create file c:\\tolmar\\ruvo.dat.";
const std::string Unreadable = std::string(5000, 'x') + "\r\nafter the long line\r\n";

class SavedList : public ProgramTest {
public:
    std::optional<std::string> BackupBytes() const { return ReadBytes(FDrive.HostPath("tolmar/ruvo.bak")); }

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
    WriteBytes(FDrive.HostPath("tolmar/ruvo.bak"), "an older backup");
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
    std::filesystem::create_directory(FDrive.HostPath("tolmar/ruvo.bak"));
    Add("Anna 1");
    EXPECT_EQ(BoxTexts(), (std::vector<QString>{"Line too long.", "Cannot create file c:\\tolmar\\ruvo.bak."}));
    EXPECT_EQ(ListFileBytes(), Unreadable);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Anna 1"}) << "the list shows the change";

    std::filesystem::remove(FDrive.HostPath("tolmar/ruvo.bak"));
    Add("Bernd 2");
    EXPECT_EQ(BoxTexts().back(), KeptBox);
    EXPECT_EQ(BackupBytes(), Unreadable);
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Anna 1", "Bernd 2"}));
}

// While the last save has failed, closing asks first, with No as the default that keeps the
// window. Once a save succeeds, or a load replaces what was on screen, closing is as before.
TEST_F(SavedList, AfterAFailedSaveClosingAsksFirst)
{
    Start();
    std::filesystem::remove_all(FDrive.HostPath("tolmar"));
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

    std::filesystem::create_directory(FDrive.HostPath("tolmar"));
    Click(FForm->Button3);
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Anna 1", "Anna 1"}));
    FForm->Close();
    EXPECT_EQ(FBoxes.size(), 2u) << "no question after a successful save";
    EXPECT_FALSE(FForm->Handle()->isVisible());
}

TEST_F(SavedList, YesClosesAndALoadAfterTheFailedSaveAsksNothing)
{
    Start();
    std::filesystem::remove_all(FDrive.HostPath("tolmar"));
    Add("Anna 1");
    FAnswers = {QMessageBox::Yes};
    FForm->Close();
    EXPECT_EQ(BoxTexts().back(), CloseQuestion);
    EXPECT_FALSE(FForm->Handle()->isVisible());

    FForm->Show();
    WriteListFileBytes(ListFileOf({"Zed 1"}));
    Click(FForm->Button5);
    const std::size_t boxes = FBoxes.size();
    FForm->Close();
    EXPECT_EQ(FBoxes.size(), boxes);
    EXPECT_FALSE(FForm->Handle()->isVisible());
}
