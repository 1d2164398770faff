// The demo's info file: box-drawing and block art in code page 437, lines ending in CR LF.
#pragma once

#include <string>

namespace demo {

std::string nfoText();

}  // namespace demo
