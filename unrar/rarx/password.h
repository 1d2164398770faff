// The password, asked for on the terminal without echo.
#pragma once

#include <string>

namespace rarx {

// Whether there is a terminal to ask on.
bool haveTerminal();
// Prompts on the terminal and reads a line there, or from standard input when there is no
// terminal.
std::string askPassword(const std::string& prompt);

}  // namespace rarx
