// A window that another program destroys (xdotool windowclose, a session's clean-up) counts as
// closed by its close box: the main window's destruction ends the program, and a message box
// destroyed so returns as if closed. Without this the program would run on with no window, or a
// run would wait for a box that no longer exists.
#pragma once

#include <memory>

class QAbstractNativeEventFilter;

namespace vcl {

// Watches the display's windows while the returned filter lives; nothing where the display is
// not an X server.
std::unique_ptr<QAbstractNativeEventFilter> WatchForeignClose();

}  // namespace vcl
