// The code the form converter makes from a description: the controls' class (checked here on
// its text; the program's window is built from it in the app tests) and the plain Qt window,
// built from a test form and held against the platform's window of the same form.

#include "tools/formconv/FormCode.h"

#include "platform/controls/TButton.h"
#include "platform/controls/TEdit.h"
#include "platform/controls/TListBox.h"
#include "platform/forms/ClassRegistry.h"
#include "platform/forms/TForm.h"
#include "platform/text/Utf8.h"
#include "tests/tools/PlainWindowWidgets.h"

#include "tests/support/ExpectError.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

const char* const NestedForm = R"(
class TGauge: TListBox in "component/TGauge.h"
Form1: TMainForm {
    Button1: TButton {
        OnClick = Button1Click
        Gauge1: TGauge { }
    }
    Button2: TButton { OnClick = Button1Click }
    Edit1: TEdit { OnChange = Edit1Change }
})";

} // namespace

// Every control at any depth has its field and its lookup, in creation order; each handler is
// bound once, however many events name it; each header is included once.
TEST(FormControlsHeader, HoldsEveryControlAndEachHandlerOnce)
{
    const std::string header = FormControlsHeader(ParseFormText(NestedForm), "TMainForm.form");
    for (const char* line : {
             "#include \"component/TGauge.h\"\n#include \"platform/controls/TButton.h\"\n"
             "#include \"platform/controls/TEdit.h\"\n#include \"platform/forms/TForm.h\"\n",
             "class TMainFormControls {",
             "    TButton* Button1 = nullptr;\n    TGauge* Gauge1 = nullptr;\n    TButton* Button2 = nullptr;\n"
             "    TEdit* Edit1 = nullptr;\n",
             "            {\"Button1Click\", TMethod::Bind<&Form::Button1Click>(&form)},\n"
             "            {\"Edit1Change\", TMethod::Bind<&Form::Edit1Change>(&form)},\n        };",
             "        Gauge1 = form.FindControl<TGauge>(\"Gauge1\");\n",
         })
        EXPECT_NE(header.find(line), std::string::npos) << line << "\nin:\n" << header;
}

TEST(FormCode, AClassNeitherKnownNorDeclaredIsAnError)
{
    const TFormText undeclared = ParseFormText("Form1: TMainForm { Memo1: TMemo { } }");
    EXPECT_THROW_MSG(FormControlsHeader(undeclared, "f.form"), EFormTextError,
                     "class TMemo is neither a platform control nor declared with its base and header");
    const TFormText unknownBase =
        ParseFormText("class TMemo: TCustomMemo in \"x/TMemo.h\"\nForm1: TMainForm { Memo1: TMemo { } }");
    EXPECT_THROW_MSG(PlainQtWindowHeader(unknownBase, "f.form"), EFormTextError,
                     "class TMemo is based on no platform control");
}

namespace {

struct TPlainForm : TForm {
    explicit TPlainForm(std::span<const std::uint8_t> stream) : TForm(nullptr)
    {
        const TNamedHandler handlers[] = {{"Button1Click", TMethod::Bind<&TPlainForm::Button1Click>(this)}};
        ReadFormStream(stream, handlers);
    }
    void Button1Click(TWinControl*) {}
};

QRect BoundsOf(const TWinControl& control)
{
    return {control.Left(), control.Top(), control.Width(), control.Height()};
}

} // namespace

// The plain window of the test form and the platform's window of the same form agree on the
// caption, the size, the font and each control's class, place, text and tab order.
TEST(PlainQtWindowHeader, MakesTheWindowThePlatformMakesOfTheSameForm)
{
    std::ifstream file(PLAIN_WINDOW_FORM, std::ios::binary);
    ASSERT_TRUE(file);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    RegisterClass<TListBox>("TSortingList", "TListBox", {});
    TPlainForm form(ConvertFormText(text));
    form.Show();
    QWidget window;
    const TFormWidgets widgets = SetUpTFormWidgets(window);
    window.show();

    EXPECT_EQ(window.windowTitle(), Utf8ToQString(form.Caption()));
    EXPECT_EQ(window.minimumSize(), form.Handle()->minimumSize());
    EXPECT_EQ(window.maximumSize(), form.Handle()->maximumSize());
    const QFontInfo plainFont(window.font());
    const QFontInfo formFont(form.Handle()->font());
    EXPECT_EQ(std::make_tuple(plainFont.family(), plainFont.pixelSize(), plainFont.bold()),
              std::make_tuple(formFont.family(), formFont.pixelSize(), formFont.bold()));

    auto* list = form.FindControl<TListBox>("List1");
    auto* button = form.FindControl<TButton>("Button1");
    auto* edit = form.FindControl<TEdit>("Edit1");
    EXPECT_EQ(widgets.List1->geometry(), BoundsOf(*list));
    EXPECT_EQ(widgets.Button1->geometry(), BoundsOf(*button));
    EXPECT_EQ(widgets.Edit1->geometry(), BoundsOf(*edit));
    EXPECT_TRUE(widgets.List1->uniformItemSizes());
    EXPECT_EQ(widgets.Button1->text(), Utf8ToQString(button->Caption()));
    EXPECT_EQ(widgets.Edit1->text(), Utf8ToQString(edit->Text()));

    // Tab from each control reaches the same next control in both windows.
    const std::pair<QWidget*, TWinControl*> pairs[] = {
        {widgets.List1, list}, {widgets.Button1, button}, {widgets.Edit1, edit}};
    for (const auto& [plain, control] : pairs) {
        const QWidget* plainNext = plain->nextInFocusChain();
        const QWidget* formNext = control->Handle()->nextInFocusChain();
        for (const auto& [otherPlain, other] : pairs)
            EXPECT_EQ(plainNext == otherPlain, formNext == other->Handle())
                << control->Name() << " to " << other->Name();
    }
}
