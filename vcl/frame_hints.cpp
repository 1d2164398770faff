/*
 * Writes the _MOTIF_WM_HINTS property on a widget's X window, so the window manager draws just the
 * frame asked for. RequestFrame does nothing when the platform is not xcb, when the window has no
 * native id yet, or when no connection or atom can be had. Otherwise it builds the function and
 * decoration masks from the FrameRequest and replaces the property in one write.
 */
#include "frame_hints.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace vcl {
namespace {

// The Motif window manager hints, as every X11 window manager reads them.
constexpr std::uint32_t kHintsFunctions = 1;
constexpr std::uint32_t kHintsDecorations = 2;
constexpr std::uint32_t kFuncResize = 2;
constexpr std::uint32_t kFuncMove = 4;
constexpr std::uint32_t kFuncMinimize = 8;
constexpr std::uint32_t kFuncMaximize = 16;
constexpr std::uint32_t kFuncClose = 32;
constexpr std::uint32_t kDecorBorder = 2;
constexpr std::uint32_t kDecorResizeHandle = 4;
constexpr std::uint32_t kDecorTitle = 8;
constexpr std::uint32_t kDecorMenu = 16;
constexpr std::uint32_t kDecorMinimize = 32;
constexpr std::uint32_t kDecorMaximize = 64;

// The atom is looked up by name and made if absent (only_if_exists is 0); a failed reply yields
// XCB_ATOM_NONE, and the reply that xcb allocated is freed.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

}  // namespace

void RequestFrame(QWidget& window, const FrameRequest& request) {
    // The offscreen platform answers for X11 too, without a connection.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb") || !window.internalWinId())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const xcb_atom_t hintsAtom = Atom(connection, "_MOTIF_WM_HINTS");
    if (hintsAtom == XCB_ATOM_NONE) return;
    // Moving, closing, the border and the title are always granted, and each flag adds a function
    // with its decoration. Sizing alone gives functions 4|32|2 = 38 and decorations 2|8|4 = 14.
    std::uint32_t functions = kFuncMove | kFuncClose;
    std::uint32_t decorations = kDecorBorder | kDecorTitle;
    if (request.Sizing) {
        functions |= kFuncResize;
        decorations |= kDecorResizeHandle;
    }
    if (request.Minimize) {
        functions |= kFuncMinimize;
        decorations |= kDecorMinimize;
    }
    if (request.Maximize) {
        functions |= kFuncMaximize;
        decorations |= kDecorMaximize;
    }
    if (request.Menu) decorations |= kDecorMenu;
    // flags, functions, decorations, input mode, status
    const std::uint32_t hints[5] = {kHintsFunctions | kHintsDecorations, functions, decorations, 0, 0};
    // Five 32-bit items, typed with the hints atom itself; replacing drops what Qt wrote, so this
    // must follow each change of the flags.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.internalWinId()),
                        hintsAtom, hintsAtom, 32, 5, hints);
    // Flushed at once so the request is not left in the connection's buffer.
    xcb_flush(connection);
}

}  // namespace vcl
