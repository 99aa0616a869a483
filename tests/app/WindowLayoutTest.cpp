// The window as a person sees it: the window and each control as the stored form describes
// them (where each sits, what it says, the frame, the font), what a screen reader names, the
// order Tab walks and what Enter does.

#include "tests/app/ProgramFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QKeySequence>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using WindowLayout = ProgramTest;

// A control as the stored form describes it and as a screen reader finds it.
struct StoredControl {
    TWinControl* Control;
    const char* Name;
    const char* Class;
    QRect Bounds;
    // A button's caption, which a screen reader finds as its name; for the others, the name the
    // program gives them.
    QString Text;
    QAccessible::Role Role;
    int TabOrder;
    TNotifyEvent OnClick; // a button's
};

// Every control of the window, in creation order: a new control is one more row.
std::vector<StoredControl> StoredControls(TForm1& form)
{
    return {
        {form.quorvel1, "quorvel1", "TQuorvel", {8, 8, 273, 161}, "phone list", QAccessible::List, 0, {}},
        {form.Button2,
         "Button2",
         "TButton",
         {312, 48, 113, 25},
         "Sort Descending",
         QAccessible::PushButton,
         1,
         TNotifyEvent::Bind<&TForm1::Button2Click>(&form)},
        {form.Button1,
         "Button1",
         "TButton",
         {312, 8, 113, 25},
         "Sort Ascending",
         QAccessible::PushButton,
         2,
         TNotifyEvent::Bind<&TForm1::Button1Click>(&form)},
        {form.Edit1, "Edit1", "TEdit", {288, 128, 265, 22}, "new entry", QAccessible::EditableText, 3, {}},
        {form.Button3,
         "Button3",
         "TButton",
         {320, 96, 105, 25},
         "add a string",
         QAccessible::PushButton,
         4,
         TNotifyEvent::Bind<&TForm1::Button3Click>(&form)},
        {form.Button4,
         "Button4",
         "TButton",
         {448, 8, 105, 25},
         "delete selected",
         QAccessible::PushButton,
         5,
         TNotifyEvent::Bind<&TForm1::Button4Click>(&form)},
        {form.Button5,
         "Button5",
         "TButton",
         {448, 48, 105, 25},
         "load list",
         QAccessible::PushButton,
         6,
         TNotifyEvent::Bind<&TForm1::Button5Click>(&form)},
    };
}

} // namespace

// The window built from the embedded form description, checked against the description's
// tables value by value: changing any one value in TForm1.form fails here.
TEST_F(WindowLayout, TheWindowIsWhatItsStoredFormDescribes)
{
    Start();
    QWidget* window = FForm->Handle();

    // The window: a plain top-level window with a dialog frame, fixed in size, placed by the
    // system; Left and Top are stored all the same.
    EXPECT_EQ(FForm->Name(), "Form1");
    EXPECT_TRUE(window->isWindow());
    EXPECT_FALSE(window->inherits("QDialog"));
    EXPECT_EQ(window->windowTitle(), "phone list");
    EXPECT_EQ(window->size(), QSize(573, 175));
    EXPECT_EQ(FForm->BorderStyle(), bsDialog);
    EXPECT_EQ(FForm->BorderIcons(), biSystemMenu | biMinimize);
    EXPECT_EQ(window->minimumSize(), QSize(573, 175));
    EXPECT_EQ(window->maximumSize(), QSize(573, 175));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint) << "a dialog frame shows the system menu only";
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    window->resize(800, 400);
    EXPECT_EQ(window->size(), QSize(573, 175));
    EXPECT_EQ(std::make_pair(FForm->Left(), FForm->Top()), std::make_pair(1, 100));
    EXPECT_EQ(FForm->Position(), poDefault);
    EXPECT_FALSE(window->testAttribute(Qt::WA_Moved)) << "the system chooses the window's position";
    EXPECT_EQ(FForm->Font().Name(), "Arial");
    EXPECT_EQ(FForm->Font().Height(), -12);
    EXPECT_EQ(FForm->Font().Color(), clWindowText);
    EXPECT_EQ(FForm->Font().Style(), 0);
    EXPECT_EQ(FForm->PixelsPerInch(), 96);
    EXPECT_EQ(FForm->TextHeight(), 15);
    EXPECT_FALSE(FForm->Scaled());

    // The controls, in creation order, each in the window's font and the theme's colours.
    const std::vector<StoredControl> controls = StoredControls(*FForm);
    std::vector<std::string> created, stored;
    for (const TWinControl* control : FForm->findChildren<TWinControl*>(QString(), Qt::FindDirectChildrenOnly))
        created.push_back(control->Name());
    for (const StoredControl& control : controls)
        stored.push_back(control.Name);
    EXPECT_EQ(created, stored);
    for (const StoredControl& control : controls) {
        SCOPED_TRACE(control.Name);
        EXPECT_EQ(control.Control->Name(), control.Name);
        EXPECT_STREQ(control.Control->metaObject()->className(), control.Class);
        QWidget* widget = control.Control->Handle();
        EXPECT_EQ(widget->parentWidget(), window);
        EXPECT_EQ(widget->geometry(), control.Bounds);
        EXPECT_TRUE(widget->isVisible());
        EXPECT_EQ(control.Control->TabOrder(), control.TabOrder);
        if (const auto* button = qobject_cast<TButton*>(control.Control)) {
            EXPECT_EQ(button->OnClick(), control.OnClick);
            // The caption's words as stored; the program marks an access key in them.
            const auto* pushButton = static_cast<QPushButton*>(widget);
            EXPECT_EQ(QString(pushButton->text()).remove(u'&'), control.Text);
            EXPECT_FALSE(pushButton->isDefault());
            EXPECT_FALSE(pushButton->autoDefault());
        }
        const QFontInfo font(widget->font());
        EXPECT_EQ(font.pixelSize(), 12);
        EXPECT_TRUE(font.family() == "Arial" || font.family() == "Liberation Sans") << font.family().toStdString();
        EXPECT_FALSE(font.bold() || font.italic() || font.underline() || font.strikeOut());
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            EXPECT_EQ(widget->palette().color(role), QApplication::palette(widget).color(role)) << "role " << role;
    }
    // Nothing else: no menu, no further control.
    EXPECT_EQ(window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), controls.size());

    // The list box: rows 15 pixels high, the system's sorting off, no comparison stored.
    TQuorvel* list = FForm->quorvel1;
    EXPECT_EQ(list->ItemHeight(), 15);
    list->Items().Add("row");
    const auto* view = static_cast<QListView*>(list->Handle());
    EXPECT_EQ(view->visualRect(view->model()->index(0, 0)).height(), 15);
    EXPECT_FALSE(list->Sorted());
    EXPECT_FALSE(list->OnCompare());
    // Every creation of its window sets About to the version, so the stored value is read off a
    // form whose window was never made.
    const TForm1 unshown(nullptr);
    ASSERT_FALSE(unshown.quorvel1->HandleAllocated());
    EXPECT_EQ(unshown.quorvel1->About(), 0.99);
}

// What a screen reader finds in the window: an application's window named by its caption, and
// in it every control with a name, the list and the entry field the program's, each button its
// caption.
TEST_F(WindowLayout, AScreenReaderCanNameEveryControl)
{
    Start();
    std::map<QString, QAccessible::Role> expected;
    for (const StoredControl& control : StoredControls(*FForm))
        expected.emplace(control.Text, control.Role);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(FForm->Handle());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), "phone list");
    EXPECT_EQ(window->role(), QAccessible::Window);
    std::map<QString, QAccessible::Role> found;
    for (int i = 0; i < window->childCount(); ++i) {
        const QAccessibleInterface* control = window->child(i);
        const QString name = control->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << "a control of role " << control->role() << " has no name";
        found.emplace(name, control->role());
    }
    EXPECT_EQ(found, expected);
}

// The first control in tab order has the focus at start; Tab walks the rest in tab order and
// comes round to the first.
TEST_F(WindowLayout, TabWalksTheControlsInTabOrderAndComesRound)
{
    Start();
    std::vector<StoredControl> order = StoredControls(*FForm);
    std::ranges::sort(order, {}, &StoredControl::TabOrder);
    EXPECT_EQ(QApplication::focusWidget(), order.front().Control->Handle()) << "expected " << order.front().Name;
    std::ranges::rotate(order, order.begin() + 1);
    for (const StoredControl& next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next.Control->Handle()) << "expected " << next.Name;
    }
}

// Each button has an Alt+letter access key of its own, shown underlined in its caption, which a
// screen reader finds as the button's key binding and which clicks the button; the entry field
// and the list have none.
TEST_F(WindowLayout, EveryButtonHasAnAccessKeyOfItsOwn)
{
    Start();
    std::map<QKeySequence, std::string> keys;
    std::size_t buttons = 0;
    for (const StoredControl& control : StoredControls(*FForm)) {
        SCOPED_TRACE(control.Name);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control.Control->Handle());
        ASSERT_NE(accessible, nullptr);
        const auto* button = qobject_cast<QPushButton*>(control.Control->Handle());
        if (!button) {
            EXPECT_TRUE(QKeySequence::mnemonic(accessible->text(QAccessible::Name)).isEmpty());
            continue;
        }
        ++buttons;
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        ASSERT_EQ(key.count(), 1);
        EXPECT_EQ(key[0].keyboardModifiers(), Qt::AltModifier);
        EXPECT_TRUE(keys.emplace(key, control.Name).second) << "the key of " << keys[key];
        EXPECT_EQ(button->shortcut(), key);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
                  QStringList{key.toString(QKeySequence::NativeText)});
    }
    EXPECT_EQ(keys.size(), buttons);

    // Alt+S from the entry field adds the entry, as "add a string" does.
    TypeIntoEntry("Anna 1234");
    const QKeySequence add = QKeySequence::mnemonic(static_cast<QPushButton*>(FForm->Button3->Handle())->text());
    QTest::keySequence(FForm->Handle(), add);
    QTRY_COMPARE(Entries(), std::vector<std::string>{"Anna 1234"});
    EXPECT_EQ(ListFileBytes(), ListFileOf({"Anna 1234"}));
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
