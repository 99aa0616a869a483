// Each failure a person can run into shows the standard error box: the error's message with a
// full stop, the program's title as caption, a stop icon and a single OK button, and for a file
// the line under it that says where the file is on this computer and why it failed; afterwards
// the program goes on.

#include "app/ListFile.h"
#include "platform/files/FileSizeLimit.h"
#include "tests/app/ProgramFixture.h"
#include "tests/support/ListFilePaths.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include <sys/resource.h>

namespace {

const std::string CannotCreateList = "Cannot create file " + std::string(ListFilePath) + ".";
const std::string CannotOpenList = "Cannot open file " + std::string(ListFilePath) + ".";
const char* const SelectFirst = "Select an entry in the list first, then click \"delete selected\".";

struct Failure {
    const char* Name;
    void (*Provoke)(ProgramTest& test);
    std::string Box;
    // The line under the message: where the file is, relative to drive C:'s folder, and why it
    // failed; for an error that names no file, Why is the whole line, or there is none.
    std::string File = {};
    const char* Why = nullptr;
    // After a failed load, the next add first keeps the file that could not be read, and says so.
    bool AddKeepsTheFile = false;
};

// A list file larger than the file size limit lets through: the save's write fails with EFBIG.
void AddOverTheFileSizeLimit(ProgramTest& test)
{
    MakeFileSizeLimitAnError();
    rlimit earlier{};
    getrlimit(RLIMIT_FSIZE, &earlier);
    rlimit small = earlier;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    test.TypeIntoEntry("an entry longer than the limit lets a file be");
    test.Click(test.FForm->Button3);
    setrlimit(RLIMIT_FSIZE, &earlier);
}

// Tests are named by their failure; so is a failure in the test's output.
void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << failure.Name;
}

class ErrorBox : public ProgramTest, public testing::WithParamInterface<Failure> {};

} // namespace

TEST_P(ErrorBox, ShowsTheMessageUnderTheProgramsTitleAndTheProgramGoesOn)
{
    Start();
    GetParam().Provoke(*this);
    ASSERT_EQ(FBoxes.size(), 1u);
    const TMessageBoxRequest& box = FBoxes.front();
    EXPECT_EQ(box.Text, QString::fromStdString(GetParam().Box));
    EXPECT_EQ(box.Caption, "phonelist");
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_EQ(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(FWindowUpAtBox, std::vector<bool>{true});
    if (!GetParam().File.empty())
        EXPECT_EQ(box.Informative,
                  QStringLiteral("It is %1 on this computer: %2.")
                      .arg(QString::fromStdString(FDrive.HostPath(GetParam().File)), GetParam().Why));
    else
        EXPECT_EQ(box.Informative, GetParam().Why ? GetParam().Why : "");

    if (std::filesystem::is_directory(FDrive.HostPath(ListFileOnDrive())))
        std::filesystem::remove(FDrive.HostPath(ListFileOnDrive()));
    QDir().mkpath(QString::fromStdString(FDrive.HostPath(ListFolderOnDrive())));
    TypeIntoEntry("after the error");
    Click(FForm->Button3);
    ASSERT_TRUE(ListFileBytes());
    EXPECT_TRUE(ListFileBytes()->ends_with("after the error\r\n"));
    EXPECT_EQ(FBoxes.size(), GetParam().AddKeepsTheFile ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ErrorBox,
    testing::Values(Failure{"DeleteWithNothingSelected",
                            [](ProgramTest& test) { test.Click(test.FForm->Button4); },
                            "List index out of bounds.",
                            {},
                            SelectFirst},
                    Failure{"AddWhenTheFileCannotBeCreated",
                            [](ProgramTest& test) {
                                std::filesystem::remove_all(test.FDrive.HostPath(ListFolderOnDrive()));
                                test.TypeIntoEntry("anna");
                                test.Click(test.FForm->Button3);
                                EXPECT_EQ(test.Entries(), std::vector<std::string>{"anna"})
                                    << "the list shows the change";
                                EXPECT_FALSE(test.ListFileBytes());
                            },
                            CannotCreateList, ListFileOnDrive(),
                            "its folder does not exist (mkdir -p \"$(phonelist --list-folder)\" makes it)"},
                    Failure{"LoadWhenTheFileCannotBeOpened", [](ProgramTest& test) { test.Click(test.FForm->Button5); },
                            CannotOpenList, ListFileOnDrive(), "it does not exist"},
                    Failure{"LoadOfAFolder",
                            [](ProgramTest& test) {
                                std::filesystem::create_directory(test.FDrive.HostPath(ListFileOnDrive()));
                                test.Click(test.FForm->Button5);
                            },
                            CannotOpenList, ListFileOnDrive(), "that is a folder, not a file"},
                    Failure{"AddOverTheFileSizeLimit", AddOverTheFileSizeLimit, "Stream write error.",
                            ListFileOnDrive(), "the disk is full, or the file size limit was reached"},
                    Failure{"LoadOfALineTooLong",
                            [](ProgramTest& test) {
                                test.WriteListFileBytes(std::string(5000, 'x'));
                                test.Click(test.FForm->Button5);
                            },
                            "Line too long.",
                            {},
                            nullptr,
                            true}),
    [](const testing::TestParamInfo<Failure>& info) { return std::string(info.param.Name); });

// Only "delete selected" says that an entry is to be selected: the same error from any other
// control's event, a sort's among them, or from no control's, has no line under it.
TEST_F(ProgramTest, TheIndexErrorSaysToSelectAnEntryOnlyFromDeleteSelected)
{
    Start();
    const struct {
        const char* Name;
        QObject* Sender;
        QString Line;
    } senders[] = {
        {"delete selected", FForm->Button4, SelectFirst},
        {"Sort Ascending", FForm->Button1, {}},
        {"Sort Descending", FForm->Button2, {}},
        {"the list", FForm->quorvel1, {}},
        {"no control", nullptr, {}},
    };
    for (const auto& sender : senders) {
        SCOPED_TRACE(sender.Name);
        FBoxes.clear();
        Dispatch(sender.Sender, [] { TStrings::CheckIndex(-1, 0); });
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_EQ(FBoxes.front().Text, "List index out of bounds.");
        EXPECT_EQ(FBoxes.front().Informative, sender.Line);
    }
}

// On the screen, the line under "Cannot create file" breaks only at spaces and never inside the
// command that makes the folder, so that the command copies from the box as it is to be typed;
// the box shows nothing the line does not hold.
TEST_F(ProgramTest, TheMissingFoldersCommandShowsWholeInTheBox)
{
    Start();
    std::filesystem::remove_all(FDrive.HostPath(ListFolderOnDrive()));
    const QString command = QStringLiteral("mkdir -p \"$(phonelist --list-folder)\" makes it");
    const QString expected = QStringLiteral("It is %1 on this computer: its folder does not exist (%2).")
                                 .arg(QString::fromStdString(FDrive.HostPath(ListFileOnDrive())), command);
    QString shown;
    FApplication.SetMessageBoxHook({});
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->informativeText();
        box->button(QMessageBox::Ok)->click();
    });
    Click(FForm->Button3);
    EXPECT_EQ(QString(shown).replace(u'\n', u' '), expected);
    EXPECT_TRUE(shown.split(u'\n').size() > 1) << "the line is long enough to break";
    EXPECT_TRUE(shown.contains(command)) << shown.toStdString();
}
