// The small form of the platform's tests, read from a text form description converted in memory.
#include "tests/platform/forms/TFixtureForm.h"

#include "tools/formconv/FormText.h"

// Builds a test form out of text. The constructor turns the description into a binary stream,
// reads it into the form with a table of handlers, then looks up the created controls by name and
// class. The literal is raw, so the converter itself receives and resolves the \xE9 escape.
const std::string_view TFixtureForm::Description = R"(
# The platform's fixture form.
Form1: TFixtureForm {
    Left = 10
    Top = 20
    Caption = "caf\xE9 list"
    ClientWidth = 300
    ClientHeight = 120
    BorderStyle = bsDialog
    BorderIcons = [biSystemMenu, biMinimize]
    Position = poDefault
    Font.Name = "Arial"
    Font.Height = -12
    Font.Style = [fsBold, fsItalic]
    Font.Color = clWindowText
    PixelsPerInch = 96
    TextHeight = 15
    Scaled = False
    ListBox1: TListBox {
        Left = 8  Top = 8  Width = 100  Height = 80
        ItemHeight = 17
        Sorted = True
        TabOrder = 2
    }
    Button1: TButton {
        Left = 120  Top = 8  Width = 80  Height = 25
        Caption = "Go €"
        TabOrder = 0
        OnClick = Button1Click
    }
    Edit1: TEdit {
        Left = 120  Top = 40  Width = 150  Height = 22
        Text = "é"
        TabOrder = 1
    }
}
)";

TFixtureForm::TFixtureForm(QObject* owner, std::string_view description) : TForm(owner)
{
    const auto stream = ConvertFormText(description);
    const TNamedHandler handlers[] = {{"Button1Click", TMethod::Bind<&TFixtureForm::Button1Click>(this)}};
    ReadFormStream(stream, handlers);
    // The controls exist once the stream is read, so these lookups must follow it.
    ListBox1 = FindControl<TListBox>("ListBox1");
    Button1 = FindControl<TButton>("Button1");
    Edit1 = FindControl<TEdit>("Edit1");
}

void TFixtureForm::Button1Click(TWinControl* Sender)
{
    // The count and the sender are stored before the callback runs, so the callback can inspect
    // both.
    ++Button1Clicks;
    LastSender = Sender;
    OnButton1Click();
}
