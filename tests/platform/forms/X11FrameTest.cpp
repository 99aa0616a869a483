// What a form's frame tells an X11 window manager: what its flags ask for, and resizing only
// when the frame is sizeable. (The end-to-end test reads the hints off the real window.)

#include "platform/forms/X11Frame.h"

#include <gtest/gtest.h>

TEST(MotifHints, OfferWhatTheFlagsAskForAndResizingOnlyOnASizeableFrame)
{
    using H = TMotifHints;
    constexpr Qt::WindowFlags titled = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    constexpr Qt::WindowFlags menu = Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const struct {
        Qt::WindowFlags Flags;
        bool Resizable;
        std::uint32_t Functions;
        std::uint32_t Decorations;
    } cases[] = {
        {titled, false, H::FuncMove, H::DecorBorder | H::DecorTitle},
        {titled | menu, false, H::FuncMove | H::FuncClose, H::DecorBorder | H::DecorTitle | H::DecorMenu},
        {titled | menu | Qt::WindowMinimizeButtonHint, false, H::FuncMove | H::FuncClose | H::FuncMinimize,
         H::DecorBorder | H::DecorTitle | H::DecorMenu | H::DecorMinimize},
        {titled | menu | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint, true,
         H::FuncMove | H::FuncClose | H::FuncMinimize | H::FuncMaximize | H::FuncResize,
         H::DecorBorder | H::DecorTitle | H::DecorMenu | H::DecorMinimize | H::DecorMaximize | H::DecorResizeHandle},
    };
    for (const auto& c : cases) {
        const TMotifHints hints = MotifHints(c.Flags, c.Resizable);
        EXPECT_EQ(hints.Flags, H::HasFunctions | H::HasDecorations);
        EXPECT_EQ(hints.Functions, c.Functions) << c.Flags.toInt();
        EXPECT_EQ(hints.Decorations, c.Decorations) << c.Flags.toInt();
    }
}
