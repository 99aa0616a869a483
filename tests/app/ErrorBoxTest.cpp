// Each failure a person can run into shows the standard error box: the error's message with a
// full stop, the program's title as caption, a stop icon and a single OK button; afterwards the
// program goes on.

#include "tests/app/ProgramFixture.h"

#include <QDir>

#include <filesystem>

namespace {

struct Failure {
    const char* Name;
    void (*Provoke)(ProgramTest& test);
    const char* Box;
    // After a failed load, the next add first keeps the file that could not be read, and says so.
    bool AddKeepsTheFile = false;
};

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
    EXPECT_EQ(box.Text, GetParam().Box);
    EXPECT_EQ(box.Caption, "phonelist");
    EXPECT_EQ(box.Icon, QMessageBox::Critical);
    EXPECT_EQ(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(FWindowUpAtBox, std::vector<bool>{true});

    QDir().mkpath(QString::fromStdString(FDrive.HostPath("tolmar")));
    TypeIntoEntry("after the error");
    Click(FForm->Button3);
    ASSERT_TRUE(ListFileBytes());
    EXPECT_TRUE(ListFileBytes()->ends_with("after the error\r\n"));
    EXPECT_EQ(FBoxes.size(), GetParam().AddKeepsTheFile ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ErrorBox,
    testing::Values(Failure{"DeleteWithNothingSelected", [](ProgramTest& test) { test.Click(test.FForm->Button4); },
                            "List index out of bounds."},
                    Failure{"AddWhenTheFileCannotBeCreated",
                            [](ProgramTest& test) {
                                std::filesystem::remove_all(test.FDrive.HostPath("tolmar"));
                                test.TypeIntoEntry("anna");
                                test.Click(test.FForm->Button3);
                                EXPECT_EQ(test.Entries(), std::vector<std::string>{"anna"})
                                    << "the list shows the change";
                                EXPECT_FALSE(test.ListFileBytes());
                            },
                            "Cannot create file c:\\tolmar\\ruvo.dat."},
                    Failure{"LoadWhenTheFileCannotBeOpened", [](ProgramTest& test) { test.Click(test.FForm->Button5); },
                            "Cannot open file c:\\tolmar\\ruvo.dat."},
                    Failure{"LoadOfALineTooLong",
                            [](ProgramTest& test) {
                                test.WriteListFileBytes(std::string(5000, 'x'));
                                test.Click(test.FForm->Button5);
                            },
                            "Line too long.", true}),
    [](const testing::TestParamInfo<Failure>& info) { return std::string(info.param.Name); });
