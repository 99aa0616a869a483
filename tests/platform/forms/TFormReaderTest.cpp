// Reading a form stream into a form and its controls, its errors, and the form's frame and font.
#include "tests/platform/forms/TFixtureForm.h"

#include "platform/errors/Exceptions.h"
#include "platform/errors/Messages.h"
#include "platform/text/CodePage.h"
#include "tools/formconv/FormText.h"

#include "tests/support/ExpectError.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The fixture's description with pieces replaced.
std::string Edited(std::initializer_list<std::pair<std::string_view, std::string_view>> edits)
{
    // The edits work on a copy and run in order, each on the result of the one before.
    std::string text(TFixtureForm::Description);
    for (const auto& [from, to] : edits) {
        // Only the first occurrence is replaced, so a piece must be unique or come first in the
        // description.
        const auto at = text.find(from);
        // A missing piece is reported here without ending the function; the replace at npos then
        // throws std::out_of_range, which ends the test.
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

TEST(FormReader, SetsEveryPropertyOfTheFormAndItsControls)
{
    TFixtureForm form(nullptr);

    EXPECT_EQ(form.Name(), "Form1");
    // The stream keeps strings in the code page; the controls take them in UTF-8.
    EXPECT_EQ(form.Caption(), "café list");
    EXPECT_EQ(std::make_tuple(form.Left(), form.Top(), form.ClientWidth(), form.ClientHeight()),
              std::make_tuple(10, 20, 300, 120));
    EXPECT_EQ(form.BorderStyle(), bsDialog);
    // The comparison is exact, so an icon beyond the two in the description would fail it too.
    EXPECT_EQ(form.BorderIcons(), biSystemMenu | biMinimize);
    EXPECT_EQ(form.Position(), poDefault);
    EXPECT_EQ(form.Font().Name(), "Arial");
    EXPECT_EQ(form.Font().Height(), -12);
    EXPECT_EQ(form.Font().Style(), fsBold | fsItalic);
    EXPECT_EQ(form.Font().Color(), clWindowText);
    EXPECT_EQ(form.PixelsPerInch(), 96);
    EXPECT_EQ(form.TextHeight(), 15);
    EXPECT_FALSE(form.Scaled());

    EXPECT_EQ(
        std::make_tuple(form.ListBox1->Left(), form.ListBox1->Top(), form.ListBox1->Width(), form.ListBox1->Height()),
        std::make_tuple(8, 8, 100, 80));
    EXPECT_EQ(form.ListBox1->ItemHeight(), 17);
    EXPECT_TRUE(form.ListBox1->Sorted());
    EXPECT_EQ(form.Button1->Caption(), "Go €");
    // This text is written as plain UTF-8 in the description, the form's caption with an escape
    // for the same letter; both must come out alike.
    EXPECT_EQ(form.Edit1->Text(), "é");
    // The description creates the list first but gives it tab order 2, so an order taken merely
    // from creation would fail here.
    EXPECT_EQ(std::make_tuple(form.Button1->TabOrder(), form.Edit1->TabOrder(), form.ListBox1->TabOrder()),
              std::make_tuple(0, 1, 2));
    // The stream carries just the handler's name; the constructor's table turned it into this
    // method bound to this form.
    EXPECT_EQ(form.Button1->OnClick(), TNotifyEvent::Bind<&TFixtureForm::Button1Click>(&form));
}

TEST(FormReader, ControlsAreOwnedByTheFormAndPlacedOnIt)
{
    TFixtureForm form(nullptr);
    for (TWinControl* control : std::initializer_list<TWinControl*>{form.ListBox1, form.Button1, form.Edit1}) {
        // Three separate links are checked for each control: the QObject owner, the control it is
        // placed on, and the parent of its native widget.
        EXPECT_EQ(control->parent(), &form) << control->Name();
        EXPECT_EQ(control->Parent(), &form) << control->Name();
        EXPECT_EQ(control->Handle()->parentWidget(), form.Handle()) << control->Name();
    }
    // The description has one button and one edit, so a search by widget type alone finds the
    // right one.
    EXPECT_EQ(form.Handle()->findChild<QPushButton*>()->text(), QString::fromUtf8("Go €"));
    EXPECT_EQ(form.Handle()->findChild<QLineEdit*>()->text(), QString::fromUtf8("é"));
    EXPECT_EQ(form.Handle()->windowTitle(), QString::fromUtf8("café list"));
}

TEST(FormReader, WhatItDoesNotKnowIsAnErrorNamingIt)
{
    // Each case spoils one piece of a valid description. Errors in a property name the control and
    // the property; errors in a class or a control's name stand alone. Text on Button1 shows that
    // a property is looked up per class, since Edit1 does have one.
    const struct {
        std::string_view From;
        std::string_view To;
        const char* Message;
    } cases[] = {
        {"Edit1: TEdit {", "Edit1: TMemo {", "Class TMemo not found"},
        {"Edit1: TEdit {", "Edit1: TWinControl {", "Class TWinControl cannot be placed on a form"},
        {"TabOrder = 1", "TabOrdre = 1", "Error reading Edit1.TabOrdre: Property TabOrdre does not exist"},
        {"Caption = \"Go €\"", "Text = \"Go\"", "Error reading Button1.Text: Property Text does not exist"},
        {"Scaled = False", "Scale = False", "Error reading Form1.Scale: Property Scale does not exist"},
        {"OnClick = Button1Click", "OnClick = Button9Click",
         "Error reading Button1.OnClick: Handler Button9Click not found"},
        {"OnClick = Button1Click", "OnClick = \"Button1Click\"",
         "Error reading Button1.OnClick: Invalid property value"},
        {"BorderStyle = bsDialog", "BorderStyle = bsDialogue",
         "Error reading Form1.BorderStyle: Invalid property value"},
        {"[biSystemMenu, biMinimize]", "[biSystemMenu, biClose]",
         "Error reading Form1.BorderIcons: Invalid property value"},
        {"Scaled = False", "Scaled = 0", "Error reading Form1.Scaled: Invalid property value"},
        {"Left = 10", "Left = 10.5", "Error reading Form1.Left: Invalid property value"},
        {"Form1: TFixtureForm", "Form1: TForm1", "Form description is for class TForm1"},
        {"Button1: TButton", "Edit1: TButton", "A control named Edit1 already exists"},
    };
    for (const auto& [from, to, message] : cases) {
        const std::string text = Edited({{from, to}});
        SCOPED_TRACE(to);
        // The constructor reads the stream, so the error comes out of the construction itself. In
        // the last case the renamed button takes the name Edit1 first, and the real edit that
        // follows is the duplicate.
        EXPECT_THROW_MSG(TFixtureForm form(nullptr, text), EReadError, message);
    }
}

TEST(FormReader, ADamagedStreamIsAnError)
{
    // The using-declarations make ReadFormStream callable from the test and let the form be built
    // from an owner alone, so each stream can be read into a fresh form.
    struct TPlainForm : TForm { // of class TForm, as it has no meta-object of its own
        using TForm::ReadFormStream;
        using TForm::TForm;
    };
    const auto stream = ConvertFormText("Form1: TForm { Left = 1  Edit1: TEdit { Left = 2 } }");
    // The intact stream must read without error first; otherwise the failures below could come
    // from something other than the damage.
    ASSERT_NO_THROW(TPlainForm(nullptr).ReadFormStream(stream));
    // "TPF0", the class's and the form's name, the first property's name: then its value's tag.
    const std::size_t firstTag = 4 + 6 + 6 + 5;
    auto badSignature = stream;
    // This changes the last character of the signature, from TPF0 to TPF1.
    badSignature[3] = '1';
    auto badTag = stream;
    // Each name takes one byte more than its letters: TForm 6, Form1 6, Left 5. With the 4 bytes
    // of the signature the tag of Left's value stands at offset 21.
    badTag[firstTag] = 0x09;
    auto trailing = stream;
    // A single byte after a complete form is already an error: the reader must end exactly where
    // the stream does.
    trailing.push_back(0);
    const std::vector<std::uint8_t> truncated(stream.begin(), stream.end() - 1);
    for (const auto& damaged : {badSignature, badTag, trailing, truncated})
        EXPECT_THROW_MSG(TPlainForm(nullptr).ReadFormStream(damaged), EReadError, "Invalid stream format");
}

TEST(FormReader, FindControlRefusesAMissingNameAndAnotherClass)
{
    TFixtureForm form(nullptr);
    EXPECT_THROW_MSG(form.FindControl<TButton>("Button2"), EComponentError, "Control Button2 not found");
    // The name exists here but the class differs, and the message gives both classes, so a wrong
    // declaration in a form can be told from a missing control.
    EXPECT_THROW_MSG(form.FindControl<TButton>("Edit1"), EComponentError, "Control Edit1 is a TEdit, not a TButton");
}

TEST(FormReader, AScaledFormIsRescaledToTheScreen)
{
    // The offscreen screen has 96 pixels per inch: a form designed at 48 doubles.
    TFixtureForm form(nullptr,
                      Edited({{"Scaled = False", "Scaled = True"}, {"PixelsPerInch = 96", "PixelsPerInch = 48"}}));
    // The factor is 96 / 48 = 2, so the client area of 300 by 120 becomes 600 by 240.
    EXPECT_EQ(std::make_tuple(form.ClientWidth(), form.ClientHeight()), std::make_tuple(600, 240));
    // Position and size both scale: 120, 8, 80, 25 become 240, 16, 160, 50.
    EXPECT_EQ(std::make_tuple(form.Button1->Left(), form.Button1->Top(), form.Button1->Width(), form.Button1->Height()),
              std::make_tuple(240, 16, 160, 50));
    // The height keeps its negative sign while its size doubles from 12 to 24.
    EXPECT_EQ(form.Font().Height(), -24);
    // After rescaling the form reports the screen's value, no longer the 48 it was designed at.
    EXPECT_EQ(form.PixelsPerInch(), 96);
}

TEST(TForm, ADialogFrameHasAFixedSizeAndOnlyTheSystemMenu)
{
    TFixtureForm form(nullptr);
    form.Show();
    const QWidget* window = form.Handle();
    EXPECT_TRUE(window->isWindow());
    // The widget's size is the client size from the description; equal minimum and maximum sizes
    // are what stop the user from resizing it.
    EXPECT_EQ(window->size(), QSize(300, 120));
    EXPECT_EQ(window->minimumSize(), QSize(300, 120));
    EXPECT_EQ(window->maximumSize(), QSize(300, 120));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    // The description asks for biMinimize, yet the dialog border style wins and the button is left
    // out.
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->inherits("QDialog"));
}

TEST(TForm, ItsFontIsArialOrItsMetricTwinAtTwelvePixelsForEveryControl)
{
    TFixtureForm form(nullptr);
    form.Show();
    // Where Arial is not installed, the font matching is expected to settle on Liberation Sans.
    const QString expected = QFontDatabase::hasFamily("Arial") ? "Arial" : "Liberation Sans";
    for (const QWidget* widget :
         {form.Handle(), form.Button1->Handle(), form.Edit1->Handle(), form.ListBox1->Handle()}) {
        // QFontInfo tells which font was really matched, whereas the widget's QFont would merely
        // repeat what was requested.
        const QFontInfo font(widget->font());
        EXPECT_EQ(font.family(), expected) << widget->metaObject()->className();
        // A negative height gives the character size in pixels, so -12 in the description means 12
        // pixels here.
        EXPECT_EQ(font.pixelSize(), 12) << widget->metaObject()->className();
        EXPECT_TRUE(font.bold() && font.italic()) << widget->metaObject()->className();
    }
}

namespace {

// A theme of a dark window with a light list, as the program's theme for the whole test.
class DarkWindowTheme {
public:
    DarkWindowTheme()
    {
        // WindowText is light and Text is dark, so a control that takes its colour from the wrong
        // role shows up in the comparisons.
        FPalette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
        FPalette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
        FPalette.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
        FPalette.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
        FPalette.setColor(QPalette::Base, Qt::white);
        FPalette.setColor(QPalette::Text, QColor(0x10, 0x10, 0x10));
        // The palette is set for the whole application, so the object must outlive the form under
        // test; the tests declare it before the form for that reason.
        QApplication::setPalette(FPalette);
    }
    // An application palette that sets no role is the platform theme's again.
    ~DarkWindowTheme() { QApplication::setPalette(QPalette()); }

    const QPalette& Palette() const { return FPalette; }

private:
    QPalette FPalette;
};

// The darkest pixel's lightness (0 to 255) on the list's first item, as the list draws it.
int DarkestOnFirstItem(TListBox& list)
{
    // The cast is unchecked: it relies on the list box's native widget being a QListView.
    auto* view = static_cast<QListView*>(list.Handle());
    // Grabbing the viewport rather than the whole view leaves out the frame, so the image shares
    // its coordinates with visualRect.
    const QImage image = view->viewport()->grab().toImage();
    // Clipping to the image keeps the pixel reads inside it when the item is wider or taller than
    // what is visible. With no item the rectangle is empty and the result stays 255.
    const QRect item = view->visualRect(view->model()->index(0, 0)) & image.rect();
    int darkest = 255;
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x)
            darkest = std::min(darkest, image.pixelColor(x, y).lightness());
    return darkest;
}

// The first three roles colour text, the last three the ground behind it.
const QPalette::ColorRole TextAndGroundRoles[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                                  QPalette::Window,     QPalette::Base, QPalette::Button};

} // namespace

// The stored form says the system's window-text colour: every control keeps the theme's own
// colours, so the list draws its dark text on its light ground in a dark window, and follows
// the theme when it changes.
TEST(TForm, TheSystemsWindowTextColourLeavesEveryControlInTheThemesColours)
{
    const DarkWindowTheme theme;
    TFixtureForm form(nullptr);
    // Wide letters with thick strokes give the pixel search solid text to find.
    form.ListBox1->Items().Add("WWWW MMMM");
    form.Show();
    for (const QWidget* widget : {form.Handle(), form.Button1->Handle(), form.Edit1->Handle(), form.ListBox1->Handle()})
        for (const QPalette::ColorRole role : TextAndGroundRoles)
            EXPECT_EQ(widget->palette().color(role), theme.Palette().color(role))
                << widget->metaObject()->className() << " role " << role;
    // The theme's Text has lightness 16 and its WindowText 238, on a white ground of 255. Text in
    // the window's light colour would leave 238 as the darkest pixel, while the limit of 96 allows
    // for smoothed edges.
    EXPECT_LT(DarkestOnFirstItem(*form.ListBox1), 0x60) << "the list's text is drawn in the theme's dark Text";

    // Only Text differs from the first theme, so the last check passes only if the list took the
    // new palette.
    QPalette changed = theme.Palette();
    changed.setColor(QPalette::Text, Qt::darkBlue);
    QApplication::setPalette(changed);
    QCoreApplication::processEvents(); // the change reaches the widgets as events
    EXPECT_EQ(form.ListBox1->Handle()->palette().color(QPalette::Text), QColor(Qt::darkBlue));
}

// A colour of the form's own choosing is the text colour of every control; the grounds stay
// the theme's.
TEST(TForm, AColourTheFormNamesIsEveryControlsTextColour)
{
    const DarkWindowTheme theme;
    // A colour may be given as a number too; 255 fills the lowest byte, which is red, hence
    // Qt::red below.
    TFixtureForm form(nullptr, Edited({{"Font.Color = clWindowText", "Font.Color = 255"}}));
    form.Show();
    for (const QWidget* widget : {form.Handle(), form.Button1->Handle(), form.Edit1->Handle(), form.ListBox1->Handle()})
        for (const QPalette::ColorRole role : TextAndGroundRoles) {
            // These three roles must all turn red, whichever of them a control draws its text
            // with; Window, Base and Button are still compared with the theme.
            const bool text = role == QPalette::WindowText || role == QPalette::Text || role == QPalette::ButtonText;
            EXPECT_EQ(widget->palette().color(role), text ? QColor(Qt::red) : theme.Palette().color(role))
                << widget->metaObject()->className() << " role " << role;
        }
}
