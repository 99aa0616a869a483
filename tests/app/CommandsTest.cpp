// The commands as a person uses them, each checked on the list the window shows and on
// the bytes of the list file; with the two safeguards of the saved list: the program loads it
// at start-up, and its entry field refuses what the file cannot keep.

#include "tests/app/ProgramFixture.h"

#include "app/ListFile.h"
#include "platform/files/DosPath.h"
#include "tests/support/ItemContents.h"
#include "tests/support/ListFilePaths.h"

#include <QApplication>
#include <QClipboard>
#include <QListView>
#include <QTest>
#include <QToolTip>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Commands = ProgramTest;

const QString ListIndexError = "List index out of bounds.";
const QString CannotOpen = QString::fromStdString("Cannot open file " + std::string(ListFilePath) + ".");
const QString CannotCreate = QString::fromStdString("Cannot create file " + std::string(ListFilePath) + ".");

// The entry field's notice of a refused character, named as given.
QString Cannot(const QString& character)
{
    return character + " cannot be kept in the phone list file.";
}

// The tooltip on the screen; empty when none shows.
QString Tooltip()
{
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Where the tooltip on the screen is, in global coordinates; empty when none shows.
QRect TooltipGeometry()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowType() == Qt::ToolTip && window->isVisible())
            return window->frameGeometry();
    return {};
}

} // namespace

TEST_F(Commands, AddAppendsTheEntryAndSavesTheWholeListAtOnce)
{
    WriteListFileBytes(ListFileOf({"Zed 1"}));
    Start();
    TypeIntoEntry("Bob 222");
    Click(FForm->Button3);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Zed 1", "Bob 222"}));
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Zed 1", "Bob 222"}));
    EXPECT_EQ(FForm->Edit1->Text(), "Bob 222") << "the entry field keeps its text";

    Click(FForm->Button3); // the same entry again
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Zed 1", "Bob 222", "Bob 222"}));
    EXPECT_TRUE(FBoxes.empty());
}

// Characters count, not bytes: the first 255 of any script are kept, and none is cut in two.
// The file stays in the code page while every entry fits it, byte for byte.
TEST_F(Commands, AddTakesTheEntryAsTypedUpTo255Characters)
{
    struct Case {
        QString Typed;
        std::string Entry;
        std::string Line; // in the code page; none once an entry does not fit it
    };
    const std::string y255(255, 'y');
    const std::vector<Case> cases = {
        {"", "", ""},
        {QString(255, 'y'), y255, y255},
        {QString(300, 'x'), std::string(255, 'x'), std::string(255, 'x')},
        {"Anna\t0171 234", "Anna\t0171 234", "Anna\t0171 234"}, // the Tab key moves the focus, so a tab is pasted
        {QString::fromUtf8("J\u00fcrgen \u20ac5"), "J\u00fcrgen \u20ac5",
         "J\xfcrgen \x80"
         "5"},
        {QString(300, QChar(0x0141)), Repeat(255, "\u0141"), {}},
        {QString::fromUtf8(Repeat(300, "\U0001F600")), Repeat(255, "\U0001F600"), {}},
        {QString::fromUtf8("a") + QString(300, QChar(0x00E9)), "a" + Repeat(254, "\u00E9"), {}},
    };
    Start();
    std::vector<std::string> entries;
    std::vector<std::string> lines;
    bool fits = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed.left(20).toStdString());
        if (c.Typed.contains('\t')) {
            TypeIntoEntry("");
            QApplication::clipboard()->setText(c.Typed);
            QTest::keyClick(FForm->Edit1->Handle(), Qt::Key_V, Qt::ControlModifier);
        } else {
            TypeIntoEntry(c.Typed);
        }
        Click(FForm->Button3);
        entries.push_back(c.Entry);
        lines.push_back(c.Line);
        fits = fits && (c.Entry.empty() || !c.Line.empty());
        EXPECT_EQ(ListFileBytes(), ListFileOf(fits ? lines : entries));
    }
    EXPECT_EQ(Entries(), entries);
}

TEST_F(Commands, DeleteRemovesTheSelectedEntryAndSaves)
{
    WriteListFileBytes(ListFileOf({"anna", "bernd", "carla"}));
    Start();
    ClickEntryInList(1);
    Click(FForm->Button4);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"anna", "carla"}));
    EXPECT_EQ(ListFileBytes(), ListFileOf({"anna", "carla"}));

    // The deleted entry took the selection with it: a second delete has nothing to delete.
    Click(FForm->Button4);
    EXPECT_EQ(BoxTexts(), std::vector<QString>{ListIndexError});
    EXPECT_EQ(Entries(), (std::vector<std::string>{"anna", "carla"}));
}

TEST_F(Commands, DeleteWithNothingSelectedChangesNeitherListNorFile)
{
    // A file that is not as the program writes it shows that it was not written again.
    WriteListFileBytes("anna\nbernd");
    Start();
    Click(FForm->Button4);
    EXPECT_EQ(BoxTexts(), std::vector<QString>{ListIndexError});
    EXPECT_EQ(Entries(), (std::vector<std::string>{"anna", "bernd"}));
    EXPECT_EQ(ListFileBytes(), "anna\nbernd");
}

namespace {

// A saved list out of order, where letter case decides between two entries.
const std::vector<std::string> Unsorted = {"beta", "Alpha", "gamma", "alpha"};

// A sort command: its button, and the order it gives Unsorted.
struct SortCase {
    const char* Name;
    TButton* TForm1::*Button;
    std::vector<std::string> Sorted;
};

class SortCommand : public ProgramTest, public testing::WithParamInterface<SortCase> {};

} // namespace

// "Sort Ascending" orders the list by the locale's comparison, "Sort Descending" by the same
// reversed; each clears the selection, and the file keeps the order it had until the next add or
// delete.
TEST_P(SortCommand, OrdersByTheLocaleComparisonAndWritesNothing)
{
    WriteListFileBytes(ListFileOf(Unsorted));
    Start();
    ClickEntryInList(0);
    Click(FForm->*GetParam().Button);
    EXPECT_EQ(Entries(), GetParam().Sorted);
    EXPECT_EQ(FForm->quorvel1->ItemIndex(), -1) << "a sort clears the selection";
    EXPECT_EQ(ListFileBytes(), ListFileOf(Unsorted));
}

INSTANTIATE_TEST_SUITE_P(Commands, SortCommand,
                         testing::Values(SortCase{"Ascending", &TForm1::Button1, {"alpha", "Alpha", "beta", "gamma"}},
                                         SortCase{"Descending", &TForm1::Button2, {"gamma", "beta", "Alpha", "alpha"}}),
                         [](const testing::TestParamInfo<SortCase>& info) { return std::string(info.param.Name); });

// An entry added after a sort goes to the end, and the file takes the sorted order.
TEST_F(Commands, AnAddAfterASortSavesTheSortedOrderAndTheNewEntryLast)
{
    WriteListFileBytes(ListFileOf(Unsorted));
    Start();
    Click(FForm->Button2);
    TypeIntoEntry("delta");
    Click(FForm->Button3);
    EXPECT_EQ(ListFileBytes(), ListFileOf({"gamma", "beta", "Alpha", "alpha", "delta"}));
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(Commands, LoadReplacesTheListWithTheFilesLinesAndWritesNothing)
{
    WriteListFileBytes(ListFileOf({"old"}));
    Start();
    WriteListFileBytes("x\r\ny\nz"); // replaced on disk meanwhile
    Click(FForm->Button5);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(ListFileBytes(), "x\r\ny\nz");

    std::filesystem::remove(ListFileHostPath());
    Click(FForm->Button5);
    EXPECT_EQ(BoxTexts(), std::vector<QString>{CannotOpen});
    EXPECT_EQ(Entries(), (std::vector<std::string>{"x", "y", "z"})) << "a failed load changes nothing";
}

TEST_F(Commands, StartUpLoadsTheSavedListSilentlyWhenThereIsNone)
{
    Start();
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_FALSE(ListFileBytes()) << "start-up writes nothing";
}

TEST_F(Commands, StartUpLoadsTheSavedListSoThatAnAddKeepsIt)
{
    WriteListFileBytes(ListFileOf({"anna 1", "bernd 2"}));
    Start();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"anna 1", "bernd 2"}));
    TypeIntoEntry("carla 3");
    Click(FForm->Button3);
    EXPECT_EQ(ListFileBytes(), ListFileOf({"anna 1", "bernd 2", "carla 3"}));
}

// Only a list file that is not there is a list never saved. Any other that cannot be loaded,
// whatever stands in its place or on its way, is an error that shows over the window; the
// program goes on with an empty list, never waiting on the file.
struct StartUpFailure {
    const char* Name;
    void (*Prepare)(ProgramTest& test);
    QString Box;
};

void PrintTo(const StartUpFailure& failure, std::ostream* out)
{
    *out << failure.Name;
}

class StartUpLoadError : public ProgramTest, public testing::WithParamInterface<StartUpFailure> {};

TEST_P(StartUpLoadError, ShowsOnceTheWindowIsUpAndTheProgramGoesOn)
{
    GetParam().Prepare(*this);
    Start();
    EXPECT_EQ(BoxTexts(), std::vector<QString>{GetParam().Box});
    EXPECT_EQ(FWindowUpAtBox, std::vector<bool>{true});
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(FForm->Handle()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StartUpLoadError,
    testing::Values(
        StartUpFailure{"FolderInPlaceOfTheFile",
                       [](ProgramTest& test) { std::filesystem::create_directory(test.ListFileHostPath()); },
                       CannotOpen},
        StartUpFailure{"LineLongerThanTheReadingWindow",
                       [](ProgramTest& test) { test.WriteListFileBytes(std::string(5000, 'x')); }, "Line too long."},
        StartUpFailure{"MoreLinesThanAListHolds",
                       [](ProgramTest& test) { test.WriteListFileBytes(std::string(TStrings::MaxCount + 1, '\n')); },
                       "Unable to insert a line."},
        StartUpFailure{"Fifo", [](ProgramTest& test) { mkfifo(test.ListFileHostPath().c_str(), 0600); }, CannotOpen},
        StartUpFailure{"SymlinkToDevZero",
                       [](ProgramTest& test) { symlink("/dev/zero", test.ListFileHostPath().c_str()); }, CannotOpen},
        StartUpFailure{
            "SymlinkLoop",
            [](ProgramTest& test) { symlink(NameOf(ListFilePath).c_str(), test.ListFileHostPath().c_str()); },
            CannotOpen},
        StartUpFailure{"FileInPlaceOfTheFolder",
                       [](ProgramTest& test) {
                           std::filesystem::remove(test.FDrive.HostPath(ListFolderOnDrive()));
                           WriteBytes(test.FDrive.HostPath(ListFolderOnDrive()), "not a folder");
                       },
                       CannotOpen},
        // A drive folder named in bytes that are no file name of this system, for one.
        StartUpFailure{"NoDriveC", [](ProgramTest&) { MapDrive('C', QString()); }, CannotOpen}),
    [](const testing::TestParamInfo<StartUpFailure>& info) { return std::string(info.param.Name); });

TEST_F(Commands, AddToAFullListShowsTheErrorAndLosesNothing)
{
    std::vector<std::string> full;
    for (int i = 0; i < TStrings::MaxCount; ++i)
        full.push_back("entry " + std::to_string(i));
    const std::string saved = ListFileOf(full);
    WriteListFileBytes(saved);
    Start();
    ASSERT_EQ(FForm->quorvel1->Items().Count(), TStrings::MaxCount);
    TypeIntoEntry("one too many");
    Click(FForm->Button3);
    EXPECT_EQ(BoxTexts(), std::vector<QString>{"Unable to insert a line."});
    EXPECT_EQ(Entries(), full);
    EXPECT_EQ(ListFileBytes(), saved);
}

// No line end of any kind, nor what ends the list file's data, gets into the entry field, typed
// or pasted; an edit that would bring it in is refused whole, the text staying as it was, and
// the field says at once which character it refused; the rest of the typing goes on. Every
// other character of any script is taken. (Clicking into the field takes down any tooltip, so
// each look sees only what the edit showed.)
TEST_F(Commands, TheEntryFieldRefusesWhatTheListFileCannotKeepAndSaysSo)
{
    Start();
    TypeIntoEntry(QString::fromUtf8("Ren\u00e9e \u03a9 \u20ac \u0141\u00f3d\u017a \u5c71\u7530"));
    EXPECT_EQ(FForm->Edit1->Text(), "Ren\u00e9e \u03a9 \u20ac \u0141\u00f3d\u017a \u5c71\u7530");
    EXPECT_EQ(Tooltip(), "");

    struct Paste {
        QString Text;
        bool Taken;
        QString Notice;
    };
    const std::vector<Paste> pastes = {
        {"two\nlines", false, Cannot("a line break")},
        {"cr\rhere", false, Cannot("a line break")},
        {QString("ctrl") + QChar(0x1a) + "z", false, Cannot("the Ctrl+Z character (U+001A)")},
        {QString("zero") + QChar(0) + "char", false, Cannot("a zero character")},
        // Other programs take these for line ends.
        {QString::fromUtf8("line\u2028separator"), false, Cannot("U+2028")},
        {QString::fromUtf8("paragraph\u2029separator"), false, Cannot("U+2029")},
        {QString::fromUtf8("next\u0085line"), false, Cannot("U+0085")},
        {QString::fromUtf8("\u4e2d\u6587"), true, {}},
        {QString::fromUtf8("smile \U0001F600"), true, {}},
        {QString::fromUtf8("zero\u200bwidth"), true, {}},
        {"tab\tfine", true, {}},
    };
    for (const Paste& paste : pastes) {
        SCOPED_TRACE(paste.Text.toStdString());
        TypeIntoEntry("kept");
        QTest::keyClick(FForm->Edit1->Handle(), Qt::Key_End);
        QApplication::clipboard()->setText(paste.Text);
        QTest::keyClick(FForm->Edit1->Handle(), Qt::Key_V, Qt::ControlModifier);
        const std::string expected = paste.Taken ? "kept" + paste.Text.toStdString() : "kept";
        EXPECT_EQ(FForm->Edit1->Text(), expected);
        EXPECT_EQ(Tooltip(), paste.Notice);
    }
}

// An entry keeps its first 255 characters: the field takes more, and says so while it holds
// more; an add still cuts.
TEST_F(Commands, TheEntryFieldSaysWhileItHoldsMoreThanAnEntryKeeps)
{
    const QString onlyTheFirst = "Only the first 255 characters are kept.";
    Start();
    // Characters count, not their bytes.
    TypeIntoEntry(QString(255, QChar(0x0141)));
    EXPECT_EQ(Tooltip(), "");
    TypeAtEndOfEntry(QString::fromUtf8("\U0001F600"));
    EXPECT_EQ(Tooltip(), onlyTheFirst);

    TypeIntoEntry(QString(255, 'x'));
    EXPECT_EQ(Tooltip(), "");
    TypeAtEndOfEntry("y");
    EXPECT_EQ(FForm->Edit1->Text(), std::string(255, 'x') + "y");
    EXPECT_EQ(Tooltip(), onlyTheFirst);

    QTest::keyClick(FForm->Edit1->Handle(), Qt::Key_Backspace);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); })) << "taken down at 255 characters";

    // Pasted, the text runs on past the field's right edge; the notice stays at the field.
    TypeAtEndOfEntry("");
    QApplication::clipboard()->setText("zz");
    QWidget* field = FForm->Edit1->Handle();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Tooltip(), onlyTheFirst);
    const QRect at = TooltipGeometry();
    const QRect fieldAt(field->mapToGlobal(QPoint(0, 0)), field->size());
    EXPECT_TRUE(at.left() >= fieldAt.left() && at.right() <= fieldAt.right())
        << at.left() << " to " << at.right() << " is not within " << fieldAt.left() << " to " << fieldAt.right();
    Click(FForm->Button3);
    EXPECT_EQ(Entries(), std::vector<std::string>{std::string(255, 'x')});
}

namespace {

// Whether the list shows the entry whole.
bool ShownWhole(TForm1& form, int index)
{
    auto* view = static_cast<QListView*>(form.quorvel1->Handle());
    const QRect row = view->visualRect(view->model()->index(index, 0));
    return row.top() >= 0 && row.bottom() < view->viewport()->height();
}

std::vector<std::string> Numbered(int count)
{
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back("entry " + std::to_string(i));
    return entries;
}

} // namespace

// More entries than the list shows: each add brings the new last entry into view, whole, and
// selects nothing; a selection there was stays where it was. A failed save leaves the entry in
// view too.
TEST_F(Commands, AddShowsTheNewEntryWholeAndLeavesTheSelectionAlone)
{
    std::vector<std::string> entries = Numbered(15);
    WriteListFileBytes(ListFileOf(entries));
    Start();
    ASSERT_FALSE(ShownWhole(*FForm, 14));

    TypeIntoEntry("added");
    Click(FForm->Button3);
    EXPECT_TRUE(ShownWhole(*FForm, 15));
    EXPECT_EQ(FForm->quorvel1->ItemIndex(), -1);

    ClickEntryInList(0);
    Click(FForm->Button3);
    EXPECT_TRUE(ShownWhole(*FForm, 16));
    EXPECT_EQ(FForm->quorvel1->ItemIndex(), 0);

    std::filesystem::remove_all(FDrive.HostPath(ListFolderOnDrive()));
    ClickEntryInList(0);
    Click(FForm->Button3);
    EXPECT_EQ(BoxTexts(), std::vector<QString>{CannotCreate});
    EXPECT_TRUE(ShownWhole(*FForm, 17));
}

// Each sort and "load list" show the list from its first entry, wherever the last add left it;
// a load that fails leaves the list where it was.
TEST_F(Commands, ASortAndALoadShowTheListFromItsTop)
{
    WriteListFileBytes(ListFileOf(Numbered(15)));
    Start();
    for (TButton* command : {FForm->Button1, FForm->Button2, FForm->Button5}) {
        SCOPED_TRACE(FForm->Button1 == command       ? "Sort Ascending"
                         : FForm->Button2 == command ? "Sort Descending"
                                                     : "load list");
        TypeIntoEntry("added");
        Click(FForm->Button3);
        ASSERT_FALSE(ShownWhole(*FForm, 0));
        Click(command);
        EXPECT_TRUE(ShownWhole(*FForm, 0));
    }
    Click(FForm->Button3);
    std::filesystem::remove(ListFileHostPath());
    Click(FForm->Button5);
    EXPECT_EQ(BoxTexts(), std::vector<QString>{CannotOpen});
    EXPECT_FALSE(ShownWhole(*FForm, 0));
}

// The Delete key in the list is "delete selected" while an entry is selected, the save and its
// error included; with none selected it does nothing at all, and says nothing.
TEST_F(Commands, TheDeleteKeyInTheListDeletesTheSelectedEntry)
{
    WriteListFileBytes("anna\nbernd\ncarla");
    Start();
    QWidget* list = FForm->quorvel1->Handle();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(ListFileBytes(), "anna\nbernd\ncarla") << "nothing selected, nothing written";

    ClickEntryInList(1);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"anna", "carla"}));
    EXPECT_EQ(ListFileBytes(), ListFileOf({"anna", "carla"}));
    QTest::keyClick(list, Qt::Key_Delete); // the deleted entry took the selection with it
    EXPECT_EQ(Entries(), (std::vector<std::string>{"anna", "carla"}));

    ClickEntryInList(0);
    QTest::keyClick(list, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"anna", "carla"})) << "Shift+Delete is another key";

    std::filesystem::remove_all(FDrive.HostPath(ListFolderOnDrive()));
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Entries(), std::vector<std::string>{"carla"});
    EXPECT_EQ(BoxTexts(), std::vector<QString>{CannotCreate});
}

// At start the list has the focus; the first Down selects the first entry.
TEST_F(Commands, AtStartTheFirstDownSelectsTheFirstEntry)
{
    WriteListFileBytes(ListFileOf({"anna", "bernd", "carla"}));
    Start();
    ASSERT_EQ(QApplication::focusWidget(), FForm->quorvel1->Handle());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(FForm->quorvel1->ItemIndex(), 0);
}
