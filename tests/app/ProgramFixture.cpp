// The phone list program started as main starts it, on a drive C: of its own, for the app's tests.
#include "tests/app/ProgramFixture.h"

#include "app/StartUp.h"
#include "tests/support/ListFilePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace {

// Types each character as a key press with that text, a surrogate pair as one. (QTest::keyClicks
// passes characters through Latin-1, which loses every other character.)
void TypeCharacters(QWidget* widget, const QString& text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar character = text[at];
        if (character.unicode() < 0x80) {
            QTest::keyClick(widget, static_cast<char>(character.unicode()));
        } else {
            const qsizetype units = character.isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(at, units), Qt::NoModifier);
            at += units - 1;
        }
    }
}

} // namespace

ProgramTest::ProgramTest()
{
    QDir().mkpath(QString::fromStdString(FDrive.HostPath(ListFolderOnDrive())));
    // The caption the error box has in the installed program, whose executable is phonelist.
    FApplication.SetTitle(TitleFromExeName("phonelist"));
    FApplication.SetMessageBoxHook([this](const TMessageBoxRequest& box) {
        FBoxes.push_back(box);
        FWindowUpAtBox.push_back(Form1 && Form1->HandleAllocated() && Form1->Handle()->isVisible());
        if (FAnswers.empty())
            return box.DefaultButton;
        const QMessageBox::StandardButton answer = FAnswers.front();
        FAnswers.pop_front();
        return answer;
    });
}

ProgramTest::~ProgramTest()
{
    // The application object destroys the window with itself.
    Form1 = nullptr;
}

void ProgramTest::Start()
{
    StartUp();
    FForm = Form1;
    ASSERT_NE(FForm, nullptr) << "the window was not created";
    FForm->Show();
    QWidget* window = FForm->Handle();
    // A failed ASSERT leaves only Start, not the test that called it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QCoreApplication::processEvents(); // the start-up load, posted behind the window's showing
}

std::string ProgramTest::ListFileHostPath() const
{
    return FDrive.HostPath(ListFileOnDrive());
}

std::optional<std::string> ProgramTest::ListFileBytes() const
{
    return ReadBytes(ListFileHostPath());
}

void ProgramTest::WriteListFileBytes(const std::string& bytes) const
{
    WriteBytes(ListFileHostPath(), bytes);
}

void ProgramTest::Click(TButton* button)
{
    QTest::mouseClick(button->Handle(), Qt::LeftButton);
}

void ProgramTest::TypeIntoEntry(const QString& text)
{
    QWidget* entry = FForm->Edit1->Handle();
    // The click gives the entry the focus; selecting and deleting then make the new text replace
    // the old.
    QTest::mouseClick(entry, Qt::LeftButton);
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(entry, Qt::Key_Delete);
    TypeCharacters(entry, text);
}

void ProgramTest::TypeAtEndOfEntry(const QString& text)
{
    QWidget* entry = FForm->Edit1->Handle();
    QTest::mouseClick(entry, Qt::LeftButton);
    // The click may land inside the text, so the cursor is moved to its end.
    QTest::keyClick(entry, Qt::Key_End);
    TypeCharacters(entry, text);
}

void ProgramTest::ClickEntryInList(int index)
{
    auto* view = static_cast<QListView*>(FForm->quorvel1->Handle());
    const QModelIndex item = view->model()->index(index, 0);
    // visualRect is relative to the visible area, so a row scrolled out of sight would be clicked
    // outside it.
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
}

std::vector<std::string> ProgramTest::Entries() const
{
    return Texts(FForm->quorvel1->Items());
}

std::vector<QString> ProgramTest::BoxTexts() const
{
    std::vector<QString> texts;
    for (const TMessageBoxRequest& box : FBoxes)
        texts.push_back(box.Text);
    return texts;
}
