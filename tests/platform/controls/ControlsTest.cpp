#include "tests/platform/forms/FixtureForm.h"

#include "platform/application/TApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Types each character of text into the widget as a key press with that text, as a keyboard
// layout or input method that has the character delivers it.
void Type(QWidget* widget, const QString& text)
{
    for (const char32_t character : text.toUcs4()) {
        const QString typed = QString::fromUcs4(&character, 1);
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

class TEditInput : public testing::Test {
protected:
    void SetUp() override
    {
        form.Show();
        edit = form.Edit1->Handle();
        edit->setFocus();
        form.Edit1->SetText("ab");
    }

    TFixtureForm form{nullptr};
    QWidget* edit = nullptr;
};

// What the list file cannot keep, each alone and inside otherwise good text; pasted, the
// whole paste is refused.
const QString Refused[] = {
    QStringLiteral("\r"),           QStringLiteral("\n"),   QStringLiteral("\x1A"),    QString(QChar(u'\0')),
    QStringLiteral("x\r\ny"),       QString::fromUtf8("Ω"), QString::fromUtf8("日本"), QString::fromUtf8("a😀"),
    QString::fromUtf8("Name Łódź"), // Ł and ź are not in the code page
};

} // namespace

// Typed, each character is taken or refused on its own.
TEST_F(TEditInput, RefusesTypedCharactersTheListFileCannotKeep)
{
    const std::string kept[] = {"",
                                "",
                                "",
                                "",
                                "xy",
                                "",
                                "",
                                "a",
                                "Name \xF3"
                                "d"};
    static_assert(std::size(kept) == std::size(Refused));
    for (std::size_t i = 0; i < std::size(Refused); ++i) {
        form.Edit1->SetText("ab");
        Type(edit, Refused[i]);
        EXPECT_EQ(form.Edit1->Text(), "ab" + kept[i]) << Refused[i].toStdString();
    }
}

TEST_F(TEditInput, RefusesAPasteHoldingACharacterTheListFileCannotKeepWhole)
{
    for (const QString& text : Refused) {
        Paste(edit, text);
        EXPECT_EQ(form.Edit1->Text(), "ab") << text.toStdString();
    }
}

TEST_F(TEditInput, TakesEveryCodePageCharacterTypedOrPasted)
{
    Type(edit, QString::fromUtf8("é€"));
    Paste(edit, QString::fromUtf8("\tŠ“x”ÿ"));
    EXPECT_EQ(form.Edit1->Text(), "ab\xE9\x80\t\x8A\x93x\x94\xFF");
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
    form.ListBox1->SetAccessibleName("caf\xE9 names");
    form.Show();
    const auto name = [&] {
        return QAccessible::queryAccessibleInterface(form.ListBox1->Handle())->text(QAccessible::Name);
    };
    EXPECT_EQ(name(), QString::fromUtf8("café names"));
    const QWidget* before = form.ListBox1->Handle();
    form.ListBox1->SetSorted(false);
    ASSERT_NE(form.ListBox1->Handle(), before) << "the window was made again";
    EXPECT_EQ(name(), QString::fromUtf8("café names"));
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
