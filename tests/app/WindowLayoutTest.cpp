// The window as a person sees it: where each control sits, what it says, the frame, the font,
// the order Tab walks and what Enter does.

#include "tests/app/ProgramFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QPushButton>
#include <QTest>

#include <map>

namespace {

using WindowLayout = ProgramTest;

struct ControlLayout {
    TWinControl* Control;
    QRect Geometry;
    QString Caption; // a button's; empty for the others
};

} // namespace

TEST_F(WindowLayout, EveryControlSitsWhereDesignedWithItsCaptionAndTheWindowsFont)
{
    Start();
    const std::vector<ControlLayout> layout = {
        {FForm->quorvel1, {8, 8, 273, 161}, {}},
        {FForm->Button2, {312, 48, 113, 25}, "Sort Descending"},
        {FForm->Button1, {312, 8, 113, 25}, "Sort Ascending"},
        {FForm->Edit1, {288, 128, 265, 22}, {}},
        {FForm->Button3, {320, 96, 105, 25}, "add a string"},
        {FForm->Button4, {448, 8, 105, 25}, "delete selected"},
        {FForm->Button5, {448, 48, 105, 25}, "load list"},
    };
    for (const ControlLayout& control : layout) {
        SCOPED_TRACE(control.Control->Name());
        QWidget* widget = control.Control->Handle();
        EXPECT_EQ(widget->parentWidget(), FForm->Handle());
        EXPECT_EQ(widget->geometry(), control.Geometry);
        EXPECT_TRUE(widget->isVisible());
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(button->text(), control.Caption);
            EXPECT_FALSE(button->isDefault());
            EXPECT_FALSE(button->autoDefault());
        }
        const QFontInfo font(widget->font());
        EXPECT_EQ(font.pixelSize(), 12);
        EXPECT_TRUE(font.family() == "Arial" || font.family() == "Liberation Sans") << font.family().toStdString();
    }
    // Nothing else: no menu, no further control.
    EXPECT_EQ(FForm->Handle()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), layout.size());
}

TEST_F(WindowLayout, TheWindowHasItsCaptionAndClientSizeAndCannotBeResizedOrMaximized)
{
    Start();
    QWidget* window = FForm->Handle();
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), "phone list");
    EXPECT_EQ(window->size(), QSize(573, 175));
    EXPECT_EQ(window->minimumSize(), QSize(573, 175));
    EXPECT_EQ(window->maximumSize(), QSize(573, 175));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);

    window->resize(800, 400);
    EXPECT_EQ(window->size(), QSize(573, 175));
}

// What a screen reader finds in the window: every control has a name, the list and the entry
// field the program's, each button its caption.
TEST_F(WindowLayout, AScreenReaderCanNameEveryControl)
{
    Start();
    const std::map<QString, QAccessible::Role> expected = {
        {"phone list", QAccessible::List},
        {"new entry", QAccessible::EditableText},
        {"Sort Descending", QAccessible::PushButton},
        {"Sort Ascending", QAccessible::PushButton},
        {"add a string", QAccessible::PushButton},
        {"delete selected", QAccessible::PushButton},
        {"load list", QAccessible::PushButton},
    };
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(FForm->Handle());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), "phone list");
    std::map<QString, QAccessible::Role> found;
    for (int i = 0; i < window->childCount(); ++i) {
        const QAccessibleInterface* control = window->child(i);
        const QString name = control->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << "a control of role " << control->role() << " has no name";
        found.emplace(name, control->role());
    }
    EXPECT_EQ(found, expected);
}

TEST_F(WindowLayout, TabWalksTheControlsInTabOrderAndComesRound)
{
    Start();
    EXPECT_EQ(QApplication::focusWidget(), FForm->quorvel1->Handle()) << "the first control has the focus at start";
    const std::vector<TWinControl*> order = {FForm->Button2, FForm->Button1, FForm->Edit1,   FForm->Button3,
                                             FForm->Button4, FForm->Button5, FForm->quorvel1};
    for (TWinControl* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next->Handle()) << "expected " << next->Name();
    }
}

TEST_F(WindowLayout, EnterInTheEntryFieldTriggersNothing)
{
    Start();
    TypeIntoEntry("Anna 1234");
    QTest::keyClick(FForm->Edit1->Handle(), Qt::Key_Return);
    QTest::keyClick(FForm->Edit1->Handle(), Qt::Key_Enter);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Entries().empty());
    EXPECT_FALSE(ListFileBytes());
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(FForm->Edit1->Text(), "Anna 1234");
    EXPECT_TRUE(FForm->Handle()->isVisible());
}

TEST_F(WindowLayout, EnterOnTheFocusedButtonClicksIt)
{
    Start();
    TypeIntoEntry("Anna 1234");
    QTest::keyClick(FForm->Edit1->Handle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), FForm->Button3->Handle()) << "Tab leads from the entry to \"add a string\"";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Anna 1234"});
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Anna 1234"}));
    EXPECT_EQ(QApplication::focusWidget(), FForm->Button3->Handle()) << "the focus stays on the button";
}

// The icon resource is a Windows icon file: its directory entry gives size, colours and depth.
TEST_F(WindowLayout, TheProgramsIconIsMainIconOf32By32PixelsIn16Colours)
{
    QFile resource(":/MAINICON");
    ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
    const QByteArray icon = resource.readAll();
    ASSERT_GE(icon.size(), 22);
    const auto byte = [&](int at) { return static_cast<unsigned char>(icon[at]); };
    EXPECT_EQ(byte(2) | byte(3) << 8, 1) << "an icon, not a cursor";
    EXPECT_EQ(byte(4) | byte(5) << 8, 1) << "one image";
    EXPECT_EQ(byte(6), 32);
    EXPECT_EQ(byte(7), 32);
    EXPECT_EQ(byte(8), 16) << "colours";
    EXPECT_EQ(byte(12) | byte(13) << 8, 4) << "bits per pixel";

    Start();
    EXPECT_TRUE(FApplication.Icon().availableSizes().contains(QSize(32, 32)));
    EXPECT_FALSE(FForm->Handle()->windowIcon().isNull());
}
