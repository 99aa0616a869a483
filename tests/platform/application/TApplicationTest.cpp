// TApplication and the forms it runs: the title, the error box, the run loop and posted code.
#include "tests/platform/forms/TFixtureForm.h"

#include "platform/application/TApplication.h"
#include "platform/errors/Exceptions.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// An application object whose message boxes are recorded instead of shown.
struct RecordingApplication : TApplication {
    RecordingApplication()
    {
        SetMessageBoxHook([this](const TMessageBoxRequest& box) {
            Boxes.push_back(box);
            return box.DefaultButton;
        });
    }
    std::vector<TMessageBoxRequest> Boxes;
};

// A form whose description names a class nobody registered.
struct TBrokenForm : TFixtureForm {
    explicit TBrokenForm(QObject* owner) : TFixtureForm(owner, "Form1: TFixtureForm { Panel1: TPanel {} }") {}
};

} // namespace

TEST(TApplication, TitleIsTheExecutablesNameWithLowerCaseAfterTheFirstLetter)
{
    const struct {
        QString Path;
        std::string Title;
    } cases[] = {
        {"/usr/bin/PHONELIST", "Phonelist"},
        {"PhoneList.exe", "Phonelist"},
        {"/opt/my.tools/Phone.List.EXE", "Phone.list"},
        {"phonelist", "phonelist"},
        {"/home/ÉVA/ÉDITEUR", "Éditeur"},
        {"/srv/Пошта", "Пошта"},
        {QString(70, u'A'), "A" + std::string(62, 'a')},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(TitleFromExeName(path), title) << path.toStdString();
}

// An error leaving a click handler reaches the error box through the dispatch, and the program
// goes on: the next click is handled as well.
TEST(TApplication, AnErrorLeavingAHandlerShowsTheStandardErrorBox)
{
    RecordingApplication application;
    TFixtureForm form(nullptr);
    form.Show();
    const struct {
        std::function<void()> Raise;
        QString Text;
    } cases[] = {
        {[] { throw EListError("List index out of bounds"); }, "List index out of bounds."},
        {[] { throw EFCreateError("Cannot create file c:\\data\\list.dat"); },
         "Cannot create file c:\\data\\list.dat."},
        {[] { throw Exception("Café €"); }, QString::fromUtf8("Café €.")},
        {[] { throw std::runtime_error("out of memory"); }, "out of memory."},
        {[] { throw 42; }, "Unknown error."},
    };
    for (const auto& [raise, text] : cases) {
        form.OnButton1Click = raise;
        QTest::mouseClick(form.Button1->Handle(), Qt::LeftButton);
        ASSERT_EQ(application.Boxes.size(), 1u) << text.toStdString();
        const TMessageBoxRequest& box = application.Boxes.front();
        EXPECT_EQ(box.Text, text);
        EXPECT_EQ(box.Caption, QString::fromStdString(application.Title()));
        EXPECT_EQ(box.Icon, QMessageBox::Critical);
        EXPECT_EQ(box.Buttons, QMessageBox::Ok);
        application.Boxes.clear();
    }
    EXPECT_EQ(application.Title(), "platform_tests");
    EXPECT_EQ(form.Button1Clicks, 5);
}

// The real box: application-modal (a click on the form does not get through), and the form is
// active again once the box is answered.
TEST(TApplication, TheErrorBoxBlocksTheOtherWindowsAndGivesTheActiveWindowBack)
{
    TApplication application;
    TFixtureForm form(nullptr);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Handle()));

    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        buttons = box->buttons().size();
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        // Through the window system, where modality blocks input.
        QWidget* button = form.Button1->Handle();
        QTest::mouseClick(form.Handle()->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(form.Handle(), button->rect().center()));
        box->button(QMessageBox::Ok)->click();
    });
    application.HandleException(EListError("List index out of bounds"));

    EXPECT_EQ(text, "List index out of bounds.");
    EXPECT_EQ(caption, "platform_tests");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(form.Button1Clicks, 0);
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.Handle()));
}

TEST(TApplication, RunShowsTheFirstFormCreatedAndEndsWithZeroWhenItIsClosed)
{
    RecordingApplication application;
    TFixtureForm* first = nullptr;
    TFixtureForm* second = nullptr;
    application.CreateForm(first);
    application.CreateForm(second);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(application.MainForm(), first);
    EXPECT_EQ(first->parent(), &application);

    bool shownInLoop = false;
    application.Post([&] {
        shownInLoop = first->Handle()->isVisible();
        second->Close(); // not the main form: the loop goes on
        first->Close();
    });
    EXPECT_EQ(application.Run(), 0);
    EXPECT_TRUE(shownInLoop);
    EXPECT_TRUE(application.Boxes.empty());
}

TEST(TApplication, AFormThatCannotBeCreatedIsShownAndRunReturnsAtOnce)
{
    RecordingApplication application;
    TBrokenForm* form = nullptr;
    application.CreateForm(form);
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(application.MainForm(), nullptr);
    ASSERT_EQ(application.Boxes.size(), 1u);
    EXPECT_EQ(application.Boxes.front().Text, "Class TPanel not found.");
    EXPECT_EQ(application.Run(), 1);
}

TEST(TApplication, PostedCodeRunsThroughTheDispatch)
{
    RecordingApplication application;
    TFixtureForm* form = nullptr;
    application.CreateForm(form);
    application.Post([] { throw EFOpenError("Cannot open file c:\\data\\list.dat"); });
    application.Post([&] { form->Close(); });
    EXPECT_EQ(application.Run(), 0);
    ASSERT_EQ(application.Boxes.size(), 1u);
    EXPECT_EQ(application.Boxes.front().Text, "Cannot open file c:\\data\\list.dat.");
}

namespace {

// A close question's handler: answers as told, or raises an error.
struct CloseAnswer {
    bool CanClose = true;
    bool Raise = false;
    int Asked = 0;
    void FormCloseQuery(TWinControl*, bool& canClose)
    {
        ++Asked;
        if (Raise)
            throw EWriteError("Stream write error");
        canClose = CanClose;
    }
};

} // namespace

// Before its window closes a form asks OnCloseQuery: a no, or an error the handler raises,
// keeps the window open and the form does not report itself closed.
TEST(TForm, OnCloseQueryDecidesWhetherTheWindowCloses)
{
    RecordingApplication application;
    TFixtureForm form(nullptr);
    CloseAnswer answer;
    form.SetOnCloseQuery(TCloseQueryEvent::Bind<&CloseAnswer::FormCloseQuery>(&answer));
    int closed = 0;
    QObject::connect(&form, &TForm::Closed, [&] { ++closed; });
    form.Show();

    answer.CanClose = false;
    form.Close();
    EXPECT_TRUE(form.Handle()->isVisible());
    answer.CanClose = true;
    answer.Raise = true;
    form.Close();
    EXPECT_TRUE(form.Handle()->isVisible());
    ASSERT_EQ(application.Boxes.size(), 1u);
    EXPECT_EQ(application.Boxes.front().Text, "Stream write error.");
    EXPECT_EQ(closed, 0);

    answer.Raise = false;
    form.Close();
    EXPECT_FALSE(form.Handle()->isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(answer.Asked, 3);
}

// A question box: Enter chooses its default button, and the answer is the button chosen.
TEST(TApplication, AMessageBoxAnswersWithTheButtonChosen)
{
    TApplication application;
    TFixtureForm form(nullptr);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Handle()));
    const auto ask = [&](std::function<void(QMessageBox&)> answer) {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            answer(*box);
        });
        return application.MessageBox("Close anyway?", "phonelist", QMessageBox::Warning,
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    };
    EXPECT_EQ(ask([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }), QMessageBox::No);
    EXPECT_EQ(ask([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }), QMessageBox::No);
    EXPECT_EQ(ask([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }), QMessageBox::Yes);
}

namespace {

// Whether shown is text with some of its spaces made line breaks, and nothing else changed.
bool IsTextBrokenAtSpaces(const QString& shown, const QString& text)
{
    if (shown.size() != text.size())
        return false;
    for (qsizetype at = 0; at < text.size(); ++at)
        if (shown.at(at) != text.at(at) && !(shown.at(at) == u'\n' && text.at(at) == u' '))
            return false;
    return true;
}

} // namespace

// A message box's lines break only at the text's spaces: a DOS path stays whole on its line,
// which it would not be by Qt's line breaking (after ":", "\" or "-"), and so does a phrase kept
// whole. The box shows no character the text lacks, so a copy of it or a screen reader's reading
// is the text itself.
TEST(TApplication, AMessageBoxBreaksItsTextOnlyAtSpaces)
{
    TApplication application;
    const QString question = QStringLiteral("The last change could not be saved to c:\\data\\list-of-2024.txt. Close "
                                            "anyway? The other program may still hold it, or the disk may be full.");
    const QString command = QStringLiteral("mkdir -p \"$(phonelist --list-folder)\" makes it");
    const QString line = QStringLiteral("It is ~/.local/share/phonelist/c/tolmar/ruvo.dat on this computer: its "
                                        "folder does not exist (%1).")
                             .arg(command);
    QString shownText, shownLine;
    // Whether every line of each label fits its width whole, as the box shows it.
    bool fits = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        shownLine = box->informativeText();
        fits = true;
        for (const QLabel* label : box->findChildren<QLabel*>())
            for (const QString& row : label->text().split(u'\n'))
                fits = fits && label->fontMetrics().horizontalAdvance(row) <= label->contentsRect().width();
        box->button(QMessageBox::No)->click();
    });
    application.MessageBox(question.toStdString(), "platform_tests", QMessageBox::Warning,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No, line);
    EXPECT_TRUE(fits) << "the box breaks no line again";
    EXPECT_TRUE(IsTextBrokenAtSpaces(shownText, question)) << shownText.toStdString();
    EXPECT_TRUE(IsTextBrokenAtSpaces(shownLine, line)) << shownLine.toStdString();
    EXPECT_TRUE(shownText.contains(u'\n')) << "the text is long enough to break";

    // Narrower than any of its words, a line breaks at every space but those of a phrase kept
    // whole; a line break of the text's own stays.
    const QFontMetrics metrics{QFont()};
    const QString narrow = BoxLines(line + QStringLiteral("\nnext"), metrics, 1, {command});
    EXPECT_EQ(narrow,
              QString(line).replace(u' ', u'\n').replace(QString(command).replace(u' ', u'\n'), command) +
                  QStringLiteral("\nnext"));
}
