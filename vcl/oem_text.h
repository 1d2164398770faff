// Texts in the OEM character set of the time (code page 437, the "Terminal" font's): every byte is
// one character, and the control bytes other than tab, line feed and carriage return show their
// glyphs (a smiley for 0x01, a note for 0x0E ...).
#pragma once

#include <string>

namespace vcl {

// The text as UTF-8.
std::string OemText(const std::string& bytes);

}  // namespace vcl
