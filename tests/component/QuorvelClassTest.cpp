#include "component/QuorvelClass.h"
#include "component/TQuorvel.h"
#include "platform/forms/TForm.h"
#include "tools/formconv/FormText.h"

#include "tests/support/ExpectError.h"

#include <gtest/gtest.h>

namespace {

// A form of class TForm holding what its description says.
struct TPlainForm : TForm {
    explicit TPlainForm(std::string_view description) : TForm(nullptr)
    {
        RegisterQuorvel();
        ReadFormStream(ConvertFormText(description));
    }
    using TForm::FindControl;
};

} // namespace

TEST(QuorvelClass, AFormDescriptionCreatesTQuorvelWithAboutAndTheListBoxProperties)
{
    const struct {
        const char* Stored;
        double About;
    } cases[] = {{"0.99", 0.99}, {"1.25", 1.25}, {"2", 2.0}};
    for (const auto& [stored, about] : cases) {
        TPlainForm form("Form1: TForm { quorvel1: TQuorvel { ItemHeight = 15  Sorted = True  TabOrder = 3  About = " +
                        std::string(stored) + " } }");
        const TQuorvel* quorvel1 = form.FindControl<TQuorvel>("quorvel1");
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
