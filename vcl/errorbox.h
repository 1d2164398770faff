// The application's standard error box: stop icon, one "OK", the application's title as caption.
#pragma once

#include <string>

namespace vcl {

// The box's text: the message, with "." appended when it is not empty and its last character comes
// after "." in character-code order.
std::string ErrorBoxText(const std::string& message);

// Shows the standard error box for a message, modally.
void ShowErrorBox(const std::string& message);

}  // namespace vcl
