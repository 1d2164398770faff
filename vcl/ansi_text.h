// Texts of 8-bit characters, as the systems of the time wrote them (a "file_id.diz" from DOS or
// Windows): shown as UTF-8 when the bytes are valid UTF-8, else read in the Windows ANSI code page
// 1252, so that every byte shows as some character.
#pragma once

#include <string>

namespace vcl {

// The text as UTF-8.
std::string AnsiText(const std::string& bytes);

}  // namespace vcl
