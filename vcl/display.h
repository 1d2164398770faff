// Opening the display for the program's windows: where there is none, one line and exit code 1
// instead of Qt's abort with its advice to reinstall.
#pragma once

#include <memory>
#include <string>

class QApplication;

namespace vcl {

// Why no display can be opened, judged from the environment alone: no DISPLAY and no
// WAYLAND_DISPLAY, and no QT_QPA_PLATFORM choosing another way; "" otherwise.
std::string MissingDisplay();

// Makes the Qt application, which opens the display. When there is none, or the one named cannot be
// opened, prints "PROGRAM: no display to show SHOWN on (why)" on standard error and ends the
// process with exit code 1. What Qt's platform says while it opens the display is held back and
// passed on only when the display opens.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv, const std::string& program,
                                          const std::string& shown);

}  // namespace vcl
