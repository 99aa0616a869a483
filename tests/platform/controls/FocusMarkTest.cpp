// The list box's keyboard focus and its selected row can be seen: measured on the pixels it
// renders, each stands out against the list's background by at least 3 : 1, in Qt's Fusion style
// with its own palette and with a dark one.

#include "platform/controls/FocusMark.h"
#include "platform/controls/TListBox.h"
#include "tests/support/ItemContents.h"

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// qt6ct's "darker" colour scheme: its colours in the order of QPalette's roles, as qt6ct lists
// them (WindowText to PlaceholderText).
QPalette DarkerPalette()
{
    const char* const colours[] = {"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#ffffff",
                                   "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#f9f9f9",
                                   "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff"};
    QPalette palette;
    for (int role = 0; role < static_cast<int>(std::size(colours)); ++role)
        palette.setColor(static_cast<QPalette::ColorRole>(role), QColor(colours[role]));
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(0x80ffffff));
    return palette;
}

// The Fusion style and a palette for the whole application while it lives.
class StyleAndPalette {
public:
    explicit StyleAndPalette(const QPalette* palette) : FStyle(QApplication::style()->name())
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(palette ? *palette : QApplication::style()->standardPalette());
    }
    ~StyleAndPalette()
    {
        QApplication::setStyle(QStyleFactory::create(FStyle));
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

private:
    QString FStyle;
};

// How many pixels of the column x, from top to bottom, stand out against the background.
int StandingOut(const QImage& image, int x, int top, int bottom, const QColor& background)
{
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        count += ContrastRatio(image.pixelColor(x, y), background) >= MarkContrast;
    return count;
}

} // namespace

TEST(FocusMark, TheFocusAndTheSelectedRowStandOutByThreeToOne)
{
    const QPalette darker = DarkerPalette();
    const struct {
        const char* Name;
        const QPalette* Palette;
    } palettes[] = {{"Fusion", nullptr}, {"qt6ct darker", &darker}};
    for (const auto& scheme : palettes) {
        SCOPED_TRACE(scheme.Name);
        const StyleAndPalette style(scheme.Palette);
        TListBox listBox(nullptr);
        listBox.SetBounds(0, 0, 200, 100);
        QListView& view = static_cast<QListView&>(*listBox.Handle());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        QWidget& viewport = *view.viewport();
        const int right = viewport.width() - 10;
        // The list's background, below its rows.
        const auto background = [&] { return viewport.grab().toImage().pixelColor(right, viewport.height() - 10); };

        // Empty: a mark along the list's edge while it has the focus, and none without it.
        view.clearFocus();
        const QImage unfocused = viewport.grab().toImage();
        EXPECT_EQ(StandingOut(unfocused, right, 0, 4, background()), 0);
        view.setFocus();
        ASSERT_TRUE(view.hasFocus());
        EXPECT_GE(StandingOut(viewport.grab().toImage(), right, 0, 4, background()), 2) << "the empty list's focus";

        Fill(listBox.Items(), {"anna", "bernd", "carla"});
        const QRect second = view.visualRect(view.model()->index(1, 0));
        const auto secondStandingOut = [&] {
            return StandingOut(viewport.grab().toImage(), right, second.top(), second.bottom(), background());
        };
        // The row with the focus, not selected.
        view.selectionModel()->setCurrentIndex(view.model()->index(1, 0), QItemSelectionModel::NoUpdate);
        EXPECT_GE(secondStandingOut(), 2) << "the focused row";
        // The selected row, with the focus and without it.
        listBox.SetItemIndex(1);
        EXPECT_GE(secondStandingOut(), 2) << "the selected row with the focus";
        view.clearFocus();
        EXPECT_GE(secondStandingOut(), 2) << "the selected row without the focus";
        listBox.SetItemIndex(-1);
        EXPECT_EQ(secondStandingOut(), 0) << "a row neither selected nor focused";
    }
}
