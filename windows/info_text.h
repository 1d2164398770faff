// The info file as the viewer shows it: the text ends at the first NUL byte, every line break
// (CR LF, a lone CR, a lone LF) becomes CR LF, and each byte is a character of code page 437.
#pragma once

#include <string>

// bytes: the file as read; the result is UTF-8.
std::string InfoText(const std::string& bytes);
