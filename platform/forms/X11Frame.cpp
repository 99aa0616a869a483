/*
 * Translates a window's Qt flags into Motif hints and stores them as a property on its X11 window.
 * MotifHints is pure computation; SetMotifHints does nothing unless the xcb platform is running
 * and the native window exists, so a call made too early has to be repeated once it does.
 */
#include "platform/forms/X11Frame.h"

#include <QGuiApplication>

#if defined(PLATFORM_X11)
#include <xcb/xcb.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#endif

TMotifHints MotifHints(Qt::WindowFlags flags, bool resizable)
{
    TMotifHints hints;
    hints.Functions = TMotifHints::FuncMove;
    hints.Decorations = TMotifHints::DecorBorder | TMotifHints::DecorTitle;
    if (resizable) {
        hints.Functions |= TMotifHints::FuncResize;
        hints.Decorations |= TMotifHints::DecorResizeHandle;
    }
    if (flags & Qt::WindowSystemMenuHint)
        hints.Decorations |= TMotifHints::DecorMenu;
    if (flags & Qt::WindowMinimizeButtonHint) {
        hints.Functions |= TMotifHints::FuncMinimize;
        hints.Decorations |= TMotifHints::DecorMinimize;
    }
    if (flags & Qt::WindowMaximizeButtonHint) {
        hints.Functions |= TMotifHints::FuncMaximize;
        hints.Decorations |= TMotifHints::DecorMaximize;
    }
    if (flags & Qt::WindowCloseButtonHint)
        hints.Functions |= TMotifHints::FuncClose;
    // A fixed frame with only the system menu and close flags gives Functions 0x24 (move, close)
    // and Decorations 0x1A (border, title, menu).
    return hints;
}

void SetMotifHints(QWidget& window, const TMotifHints& hints)
{
#if defined(PLATFORM_X11)
    // Other platforms can offer the X11 interface too (offscreen does, without a connection).
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.testAttribute(Qt::WA_WState_Created))
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    // Waits for the server's reply, which is allocated with malloc and so released with free.
    // Passing false creates the atom if it does not exist yet; the length leaves out the
    // terminating zero.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, sizeof name - 1, name), nullptr),
        &std::free);
    if (!atom)
        return;
    // Flags, functions, decorations, input mode and status, as 32-bit values.
    const std::uint32_t values[] = {hints.Flags, hints.Functions, hints.Decorations, 0, 0};
    // Replaces the property whole, so the hints passed must be complete.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), atom->atom,
                        atom->atom, 32, std::size(values), values);
#else
    (void)window;
    (void)hints;
#endif
}
