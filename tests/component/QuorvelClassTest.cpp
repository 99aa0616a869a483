// TQuorvel as a form description creates it: its properties and its stored OnCompare handler.
#include "component/QuorvelClass.h"
#include "component/TQuorvel.h"
#include "platform/forms/TForm.h"
#include "tools/formconv/FormText.h"

#include "tests/support/ExpectError.h"
#include "tests/support/ItemContents.h"

#include <gtest/gtest.h>

namespace {

// A form of class TForm holding what its description says.
struct TPlainForm : TForm {
    explicit TPlainForm(std::string_view description) : TForm(nullptr)
    {
        // Comes before the read, which has to create the TQuorvel the description names. It runs
        // for each form built, so many times in one test process.
        RegisterQuorvel();
        ReadFormStream(ConvertFormText(description));
    }
    using TForm::FindControl;
};

// The same with handlers a description can bind: a comparison and a click handler.
struct TCompareForm : TForm {
    explicit TCompareForm(std::string_view description) : TForm(nullptr)
    {
        RegisterQuorvel();
        // The names are what a description writes after an event property, and each method is
        // bound to this form. The array is local and gone once the constructor returns.
        const TNamedHandler handlers[] = {
            {"CompareLengths", TMethod::Bind<&TCompareForm::CompareLengths>(this)},
            {"ButtonClick", TMethod::Bind<&TCompareForm::ButtonClick>(this)},
        };
        ReadFormStream(ConvertFormText(description), handlers);
    }
    using TForm::FindControl;

    // Shorter texts first.
    void CompareLengths(TWinControl*, const std::string& S1, const std::string& S2, int& leg)
    {
        // Cast before subtracting, since the sizes are unsigned: "a" against "ccc" gives 1 - 3 =
        // -2, so S1 goes first. Equal lengths give 0.
        leg = static_cast<int>(S1.size()) - static_cast<int>(S2.size());
    }
    // Only the parameter list matters: without S1, S2 and leg it cannot serve as OnCompare.
    void ButtonClick(TWinControl*) {}
};

} // namespace

TEST(QuorvelClass, AFormDescriptionCreatesTQuorvelWithAboutAndTheListBoxProperties)
{
    const struct {
        const char* Stored;
        double About;
    } cases[] = {{"0.99", 0.99}, {"1.25", 1.25}, {"2", 2.0}};
    for (const auto& [stored, about] : cases) {
        // The joined text is a temporary that lives until the end of this declaration, long enough
        // for the constructor, which takes it as a view.
        TPlainForm form("Form1: TForm { quorvel1: TQuorvel { ItemHeight = 15  Sorted = True  TabOrder = 3  About = " +
                        std::string(stored) + " } }");
        const TQuorvel* quorvel1 = form.FindControl<TQuorvel>("quorvel1");
        // Compared exactly, with no tolerance. Of the three values only 0.99 has no exact binary
        // form, so it is the one that would show a detour through a narrower type.
        EXPECT_EQ(quorvel1->About(), about) << stored;
        EXPECT_EQ(quorvel1->ItemHeight(), 15);
        EXPECT_TRUE(quorvel1->Sorted());
        EXPECT_EQ(quorvel1->TabOrder(), 3);
    }
}

TEST(QuorvelClass, OnlyItsOwnAndTheListBoxPropertiesAreKnown)
{
    EXPECT_THROW_MSG(TPlainForm form("Form1: TForm { quorvel1: TQuorvel { Caption = \"x\" } }"), EReadError,
                     "Error reading quorvel1.Caption: Property Caption does not exist");
}

TEST(QuorvelClass, AStoredOnCompareIsBoundToTheFormsHandlerOfThatName)
{
    TCompareForm form("Form1: TForm { quorvel1: TQuorvel { OnCompare = CompareLengths } }");
    TQuorvel* quorvel1 = form.FindControl<TQuorvel>("quorvel1");
    // The expected event names this very form as its object, as the constructor's table does.
    EXPECT_EQ(quorvel1->OnCompare(), TCompareItemsEvent::Bind<&TCompareForm::CompareLengths>(&form));
    EXPECT_FALSE(quorvel1->Sorted());

    // It is the list's comparison: assigned again, it sorts by it.
    Fill(quorvel1->Items(), {"ccc", "a", "bb"});
    // The items were added after the form was read, so they still need a sort, and assigning the
    // event runs one at once. Lengths 3, 1, 2 become 1, 2, 3.
    quorvel1->SetOnCompare(quorvel1->OnCompare());
    EXPECT_EQ(Texts(quorvel1->Items()), (std::vector<std::string>{"a", "bb", "ccc"}));
}

TEST(QuorvelClass, AStoredEventNamesAHandlerOfItsOwnParameters)
{
    // In turn: a name the form's table lacks, a handler with a click's parameters, a quoted string
    // where a bare name belongs, and the reverse mismatch, a comparison given to OnClick. Each
    // message starts with the control and property being read.
    const struct {
        const char* Description;
        const char* Message;
    } cases[] = {
        {"Form1: TForm { quorvel1: TQuorvel { OnCompare = CompareNames } }",
         "Error reading quorvel1.OnCompare: Handler CompareNames not found"},
        {"Form1: TForm { quorvel1: TQuorvel { OnCompare = ButtonClick } }",
         "Error reading quorvel1.OnCompare: Handler ButtonClick does not fit this event"},
        {"Form1: TForm { quorvel1: TQuorvel { OnCompare = \"CompareLengths\" } }",
         "Error reading quorvel1.OnCompare: Invalid property value"},
        {"Form1: TForm { Button1: TButton { OnClick = CompareLengths } }",
         "Error reading Button1.OnClick: Handler CompareLengths does not fit this event"},
    };
    for (const auto& [description, message] : cases)
        EXPECT_THROW_MSG(TCompareForm form(description), EReadError, message);
}
