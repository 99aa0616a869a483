// The entry field's filter however text comes in, a button's click, a window's accessible name.
#include "tests/platform/forms/TFixtureForm.h"

#include "platform/application/TApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// The characters of text, each as its code units: a surrogate pair together, an unpaired
// surrogate alone (which toUcs4 would make U+FFFD).
std::vector<QString> Characters(const QString& text)
{
    std::vector<QString> characters;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        characters.push_back(text.mid(at, pair ? 2 : 1));
        at += pair ? 1 : 0;
    }
    return characters;
}

// A character as a code point; an unpaired surrogate as its code unit.
char32_t CodePoint(const QString& character)
{
    return character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : character[0].unicode();
}

// Types each character of text into the widget as a key press with that text, as a keyboard
// layout or input method that has the character delivers it.
void Type(QWidget* widget, const QString& text)
{
    for (const QString& typed : Characters(text)) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

void Paste(QWidget* widget, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

// What the entry field reports, with the field's text at each report.
struct TEditReports {
    explicit TEditReports(TEdit* edit) : Edit(edit) {}

    TEdit* Edit;
    std::vector<char32_t> Refused;
    std::vector<std::string> TextsAtRefusal;
    std::vector<std::string> TextsAtChange;

    void Refuse(TWinControl* Sender, char32_t Character)
    {
        EXPECT_EQ(Sender, Edit);
        Refused.push_back(Character);
        TextsAtRefusal.push_back(Edit->Text());
    }
    void Change(TWinControl* Sender)
    {
        EXPECT_EQ(Sender, Edit);
        TextsAtChange.push_back(Edit->Text());
    }
};

class TEditInput : public testing::Test {
protected:
    void SetUp() override
    {
        form.Show();
        edit = form.Edit1->Handle();
        edit->setFocus();
        form.Edit1->SetText("ab");
        // The owner's filter, as an owner whose lines cannot hold line breaks, Ctrl-Z or zeros
        // would set it.
        form.Edit1->SetCharFilter([](char32_t character) {
            return character != U'\r' && character != U'\n' && character != U'\x1A' && character != U'\0';
        });
        form.Edit1->SetOnRefuse(TRefuseEvent::Bind<&TEditReports::Refuse>(&reports));
        form.Edit1->SetOnChange(TNotifyEvent::Bind<&TEditReports::Change>(&reports));
    }

    // What the field shows, in UTF-8: the same as its Text at every moment.
    std::string Shown() const { return static_cast<QLineEdit*>(edit)->text().toStdString(); }

    TFixtureForm form{nullptr};
    QWidget* edit = nullptr;
    TEditReports reports{form.Edit1};
};

// What the owner's filter refuses and what is no character (an unpaired surrogate), each alone
// and inside otherwise good text: typed, what is kept and each refused character as the field
// reports it (a control character or an unpaired surrogate typed is no text, so not an edit at
// all); pasted, the whole paste is refused and the field reports its first refused character.
struct RefusedText {
    QString Text;
    std::string KeptTyped;
    std::u32string RefusedTyped;
    char32_t RefusedPasted;
};
const RefusedText Refused[] = {
    {QStringLiteral("\r"), "", U"", U'\r'},
    {QStringLiteral("\n"), "", U"", U'\n'},
    {QStringLiteral("\x1A"), "", U"", U'\x1A'},
    {QString(QChar(u'\0')), "", U"", U'\0'},
    {QStringLiteral("x\r\ny"), "xy", U"", U'\r'},
    {QString::fromUtf8("Łódź\n"), "Łódź", U"", U'\n'},
    {QString(QChar(0xD800)), "", U"", char32_t{0xD800}},
    {QString::fromUtf8("Ω") + QChar(0xDE00) + QString::fromUtf8("😀"), "Ω😀", U"", char32_t{0xDE00}},
};

} // namespace

// Typed, each character is taken or refused on its own; each refusal is reported while the
// text is still what it was before it.
TEST_F(TEditInput, RefusesTypedCharactersOutsideTheFilterAndUnpairedSurrogates)
{
    for (const RefusedText& refused : Refused) {
        SCOPED_TRACE(refused.Text.toStdString());
        form.Edit1->SetText("ab");
        reports = TEditReports(form.Edit1);
        for (const QString& character : Characters(refused.Text)) {
            const std::string before = form.Edit1->Text();
            const std::size_t reported = reports.Refused.size();
            Type(edit, character);
            if (reports.Refused.size() == reported)
                continue;
            EXPECT_EQ(reports.Refused.back(), CodePoint(character));
            EXPECT_EQ(reports.TextsAtRefusal.back(), before);
            EXPECT_EQ(form.Edit1->Text(), before);
            EXPECT_EQ(Shown(), before);
        }
        EXPECT_EQ(form.Edit1->Text(), "ab" + refused.KeptTyped);
        EXPECT_EQ(std::u32string(reports.Refused.begin(), reports.Refused.end()), refused.RefusedTyped);
    }
}

TEST_F(TEditInput, RefusesAPasteHoldingACharacterOutsideTheFilterWhole)
{
    for (const RefusedText& refused : Refused) {
        reports = TEditReports(form.Edit1);
        Paste(edit, refused.Text);
        EXPECT_EQ(form.Edit1->Text(), "ab") << refused.Text.toStdString();
        EXPECT_EQ(Shown(), "ab");
        EXPECT_EQ(reports.Refused, std::vector<char32_t>{refused.RefusedPasted});
        EXPECT_EQ(reports.TextsAtRefusal, std::vector<std::string>{"ab"});
        EXPECT_TRUE(reports.TextsAtChange.empty()) << "a refused edit changes nothing";
    }
}

// An input method's text goes through the same check.
TEST_F(TEditInput, RefusesAnInputMethodsTextHoldingACharacterOutsideTheFilter)
{
    QInputMethodEvent refused;
    refused.setCommitString(QString::fromUtf8("山田\n"));
    QApplication::sendEvent(edit, &refused);
    EXPECT_EQ(form.Edit1->Text(), "ab");
    EXPECT_EQ(Shown(), "ab");
    EXPECT_EQ(reports.Refused, std::vector<char32_t>{U'\n'});
    QInputMethodEvent taken;
    taken.setCommitString(QString::fromUtf8("山田"));
    QApplication::sendEvent(edit, &taken);
    EXPECT_EQ(form.Edit1->Text(), "ab山田");
}

// A screen reader or an on-screen keyboard edits through the accessibility interface, which
// puts every edit to the field's rule before the line edit sees it: it refuses such an edit
// whole, and the field shows its text as it was; one the field allows becomes its text.
TEST_F(TEditInput, RefusesAnEditThroughTheAccessibilityInterfaceWholeAndTakesAGoodOne)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(accessible, nullptr);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    struct Edit {
        const char* Name;
        std::function<void(const QString&)> Apply;
    };
    const Edit edits[] = {
        {"set the value", [&](const QString& text) { accessible->setText(QAccessible::Value, text); }},
        {"insert", [&](const QString& text) { editable->insertText(1, text); }},
        // The whole text, as a screen reader's SetTextContents replaces it.
        {"replace", [&](const QString& text) { editable->replaceText(0, 2, text); }},
    };
    for (const Edit& change : edits) {
        SCOPED_TRACE(change.Name);
        form.Edit1->SetText("ab");
        reports = TEditReports(form.Edit1);
        change.Apply(QString::fromUtf8("Łódź\n5"));
        EXPECT_EQ(form.Edit1->Text(), "ab");
        EXPECT_EQ(Shown(), "ab");
        EXPECT_EQ(reports.Refused, std::vector<char32_t>{U'\n'});
        EXPECT_EQ(reports.TextsAtRefusal, std::vector<std::string>{"ab"});
        EXPECT_TRUE(reports.TextsAtChange.empty()) << "a refused edit changes nothing";

        change.Apply(QString::fromUtf8("Пётр Ильич 5"));
        EXPECT_NE(form.Edit1->Text().find("Пётр Ильич 5"), std::string::npos);
        EXPECT_EQ(Shown(), form.Edit1->Text());
        EXPECT_EQ(reports.TextsAtChange, std::vector<std::string>{form.Edit1->Text()});
    }
    editable->deleteText(0, 1);
    EXPECT_EQ(Shown(), form.Edit1->Text());
}

// Why the field's window has an accessible interface of its own: Qt's interface for a plain line
// edit puts only a value set to the validator. An insert, a delete and a replace set their text
// whatever the validator finds, and an insert past the end pads the text with spaces.
TEST(TEditWindow, QtsOwnLineEditInterfaceValidatesOnlyAValueSet)
{
    QLineEdit line;
    // Acceptable only for a text without "Ł", and not empty.
    const QRegularExpressionValidator validator(QRegularExpression(QString::fromUtf8("[^Ł]+")));
    line.setValidator(&validator);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&line);
    ASSERT_NE(accessible, nullptr);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);

    line.setText("ab");
    accessible->setText(QAccessible::Value, QString::fromUtf8("aŁb"));
    EXPECT_EQ(line.text(), "ab") << "a value set is validated";
    struct Edit {
        const char* Name;
        std::function<void()> Apply;
        QString Kept;
    };
    const Edit edits[] = {
        {"insert", [&] { editable->insertText(1, QString::fromUtf8("Ł")); }, QString::fromUtf8("aŁb")},
        {"replace the whole text", [&] { editable->replaceText(0, 2, QString::fromUtf8("Łódź")); },
         QString::fromUtf8("Łódź")},
        {"delete the whole text", [&] { editable->deleteText(0, 2); }, ""},
        {"insert past the end", [&] { editable->insertText(4, "x"); }, "ab  x"},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.Name);
        line.setText("ab");
        edit.Apply();
        EXPECT_EQ(line.text(), edit.Kept);
    }
}

// An edit through the accessibility interface at an offset outside the text does nothing, and
// says nothing: the field would otherwise be padded with spaces out to the offset, however far.
// An edit from the start to the end, the end's own offset included, still lands.
TEST_F(TEditInput, AnAccessibleEditOutsideTheTextDoesNothing)
{
    QAccessibleEditableTextInterface* editable = QAccessible::queryAccessibleInterface(edit)->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    struct Edit {
        const char* Name;
        std::function<void()> Apply;
    };
    const Edit outside[] = {
        {"insert far past the end", [&] { editable->insertText(10'000'000, "x"); }},
        {"insert farther past the end", [&] { editable->insertText(200'000'000, "x"); }},
        {"insert just past the end", [&] { editable->insertText(3, "x"); }},
        {"insert before the start", [&] { editable->insertText(-1, "x"); }},
        {"insert at the least offset", [&] { editable->insertText(std::numeric_limits<int>::min(), "x"); }},
        {"delete past the end", [&] { editable->deleteText(1, 200'000'000); }},
        {"delete before the start", [&] { editable->deleteText(-1, 1); }},
        {"delete backwards", [&] { editable->deleteText(2, 0); }},
        {"replace past the end", [&] { editable->replaceText(10'000'000, 10'000'001, "x"); }},
        {"replace before the start", [&] { editable->replaceText(std::numeric_limits<int>::min(), 1, "x"); }},
    };
    for (const Edit& change : outside) {
        SCOPED_TRACE(change.Name);
        change.Apply();
        EXPECT_EQ(form.Edit1->Text(), "ab");
        EXPECT_EQ(Shown(), "ab");
        EXPECT_TRUE(reports.Refused.empty());
        EXPECT_TRUE(reports.TextsAtChange.empty());
    }

    editable->insertText(2, "c");
    editable->replaceText(0, 1, "d");
    editable->deleteText(2, 3);
    EXPECT_EQ(form.Edit1->Text(), "db");
    EXPECT_EQ(reports.TextsAtChange, (std::vector<std::string>{"abc", "dbc", "db"}));
}

// A refused edit is undone exactly: what was typed before it can still be undone.
TEST_F(TEditInput, ARefusedEditKeepsTheUndoHistory)
{
    Type(edit, "cd");
    Paste(edit, "x\ny");
    EXPECT_EQ(form.Edit1->Text(), "abcd");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form.Edit1->Text(), "ab");
    EXPECT_EQ(Shown(), "ab");
}

// A text set on the window directly, past the checks of editing and of accessibility, is
// refused all the same: the field never shows a text other than its own.
TEST_F(TEditInput, RefusesATextSetOnItsWindowDirectly)
{
    static_cast<QLineEdit*>(edit)->setText(QString::fromUtf8("Łódź\r"));
    EXPECT_EQ(form.Edit1->Text(), "ab");
    EXPECT_EQ(Shown(), "ab");
    EXPECT_EQ(reports.Refused, std::vector<char32_t>{U'\r'});
}

// A screen reader reads the field through its own accessible interface: the text, the cursor,
// the selection and where each character is, as the line edit has them.
TEST_F(TEditInput, AScreenReaderReadsTheTextCursorSelectionAndCharactersAsShown)
{
    form.Edit1->SetText("Name 12");
    form.Edit1->SetAccessibleName("new entry");
    auto* line = static_cast<QLineEdit*>(edit);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().editable);
    EXPECT_EQ(accessible->text(QAccessible::Value), "Name 12");
    EXPECT_EQ(accessible->text(QAccessible::Name), "new entry");
    EXPECT_EQ(text->characterCount(), 7);
    EXPECT_EQ(text->text(1, 4), "ame");

    text->setCursorPosition(2);
    EXPECT_EQ(line->cursorPosition(), 2);
    EXPECT_EQ(text->cursorPosition(), 2);
    text->setSelection(0, 5, 7);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(line->selectedText(), "12");
    EXPECT_EQ(std::pair(start, end), std::pair(5, 7));
    EXPECT_EQ(text->selectionCount(), 1);
    text->removeSelection(0);
    EXPECT_EQ(text->selectionCount(), 0);

    // Each character lies inside the field, left of the next; its middle is its own offset.
    int left = -1;
    for (int offset = 0; offset < 7; ++offset) {
        const QRect character = text->characterRect(offset);
        ASSERT_FALSE(character.isEmpty()) << offset;
        EXPECT_TRUE(QRect(line->mapToGlobal(QPoint(0, 0)), line->size()).contains(character)) << offset;
        EXPECT_GT(character.left(), left) << offset;
        left = character.left();
        const int at = text->offsetAtPoint(character.center());
        EXPECT_TRUE(at == offset || at == offset + 1) << offset << " is at " << at;
    }
    EXPECT_TRUE(text->characterRect(7).isEmpty());
}

// Every change is reported, the user's and the program's; a text set in code is never a refusal.
TEST_F(TEditInput, ReportsEveryChangeOfTheText)
{
    Type(edit, QString::fromUtf8("é€"));
    form.Edit1->SetText("ab\r");
    form.Edit1->SetText("ab\r");
    EXPECT_EQ(reports.TextsAtChange, (std::vector<std::string>{"abé", "abé€", "ab\r"}));
    EXPECT_TRUE(reports.Refused.empty());
}

// Any script, as typed: a decomposed "é" stays two characters.
TEST_F(TEditInput, TakesEveryCharacterTypedOrPastedAsItIs)
{
    Type(edit, QString::fromUtf8("é€Ł日😀"));
    Paste(edit, QString::fromUtf8("\tŠ“Σ”e\u0301"));
    EXPECT_EQ(form.Edit1->Text(), "abé€Ł日😀\tŠ“Σ”e\u0301");
    EXPECT_EQ(Shown(), form.Edit1->Text());
}

// Without a filter the field refuses only what is no character: the control characters an
// owner may refuse are text like any other.
TEST_F(TEditInput, WithoutAFilterTakesEveryCharacterControlCharactersToo)
{
    form.Edit1->SetCharFilter({});
    const QString controls = QStringLiteral("\r\n\x1A") + QChar(u'\0') + QChar(0x2028);
    Paste(edit, controls);
    EXPECT_EQ(form.Edit1->Text(), std::string("ab\r\n\x1A\0\u2028", 9));
    Paste(edit, QString(QChar(0xDBFF)));
    EXPECT_EQ(reports.Refused, std::vector<char32_t>{0xDBFF});
}

TEST_F(TEditInput, HasNoLengthLimitOfItsOwn)
{
    const QString longText(100000, u'x');
    Paste(edit, longText);
    EXPECT_EQ(form.Edit1->Text().size(), 2u + 100000u);
}

// The name outlives the window: a list box whose window is made again keeps it.
TEST(TWinControl, AnAccessibleNameIsTheWindowsNowAndAfterItIsMadeAgain)
{
    TFixtureForm form(nullptr);
    form.ListBox1->SetAccessibleName("café Σωκράτης");
    form.Show();
    const auto name = [&] {
        return QAccessible::queryAccessibleInterface(form.ListBox1->Handle())->text(QAccessible::Name);
    };
    EXPECT_EQ(name(), QString::fromUtf8("café Σωκράτης"));
    const QWidget* before = form.ListBox1->Handle();
    form.ListBox1->SetSorted(false);
    ASSERT_NE(form.ListBox1->Handle(), before) << "the window was made again";
    EXPECT_EQ(name(), QString::fromUtf8("café Σωκράτης"));
    form.ListBox1->SetAccessibleName("names");
    EXPECT_EQ(name(), "names");
}

TEST(TButton, AClickOrSpaceOrEnterReachesOnClickWithTheButtonAsSender)
{
    TApplication application;
    TFixtureForm form(nullptr);
    form.Show();
    QWidget* button = form.Button1->Handle();
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(form.Button1Clicks, 2);
    EXPECT_EQ(form.LastSender, form.Button1);

    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form.Button1Clicks, 4);
    // Held down, Enter clicks once: the repeats click nothing. With Ctrl it is not a click.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QApplication::sendEvent(button, &repeat);
    QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form.Button1Clicks, 4);
}

TEST(TButton, EnterInTheEntryFieldClicksNoButton)
{
    TApplication application;
    TFixtureForm form(nullptr);
    form.Show();
    QTest::keyClick(form.Edit1->Handle(), Qt::Key_Return);
    QTest::keyClick(form.Edit1->Handle(), Qt::Key_Enter);
    EXPECT_EQ(form.Button1Clicks, 0);
    const auto* button = qobject_cast<QPushButton*>(form.Button1->Handle());
    EXPECT_FALSE(button->isDefault() || button->autoDefault());
}
