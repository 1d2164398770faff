// The frame that a window asks the window manager for, beyond what Qt asks: on X11 Qt's Motif hints
// always allow sizing and give every titled window a window menu, so a fixed tool window would get a
// sizing border. Elsewhere the window flags say it all.
#pragma once

class QWidget;

namespace vcl {

// A frame with a title bar, a border, moving and a close box, and what else is asked for.
struct FrameRequest {
    bool Sizing = false;
    bool Minimize = false;
    bool Maximize = false;
    bool Menu = false;
};

// Writes the request as the window's Motif hints over Qt's; call once the window has its system
// window, and again after each change of its flags, when Qt writes its own.
void RequestFrame(QWidget& window, const FrameRequest& request);

}  // namespace vcl
