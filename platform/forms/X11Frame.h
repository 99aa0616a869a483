#pragma once
// What an X11 window manager reads to learn which functions and decorations a window's frame
// offers: the Motif window manager hints (the property _MOTIF_WM_HINTS). Qt offers resizing on
// every framed window, fixed size or not; a form whose frame is not sizeable sets the hints
// itself.

#include <QWidget>

#include <cstdint>

struct TMotifHints {
    enum : std::uint32_t {
        HasFunctions = 0x1,
        HasDecorations = 0x2,
    };
    enum Function : std::uint32_t {
        FuncResize = 0x2,
        FuncMove = 0x4,
        FuncMinimize = 0x8,
        FuncMaximize = 0x10,
        FuncClose = 0x20,
    };
    enum Decoration : std::uint32_t {
        DecorBorder = 0x2,
        DecorResizeHandle = 0x4,
        DecorTitle = 0x8,
        DecorMenu = 0x10,
        DecorMinimize = 0x20,
        DecorMaximize = 0x40,
    };

    std::uint32_t Flags = HasFunctions | HasDecorations;
    std::uint32_t Functions = 0;
    std::uint32_t Decorations = 0;

    bool operator==(const TMotifHints&) const = default;
};

// The hints of a framed window of these flags: the border, the title and what the flags ask
// for (system menu, minimise, maximise, close), moving, and resizing only when resizable.
TMotifHints MotifHints(Qt::WindowFlags flags, bool resizable);

// Sets the window's hints when it runs on X11 and its native window has been made; other
// window systems take the frame from the window's flags and its fixed size alone.
void SetMotifHints(QWidget& window, const TMotifHints& hints);
