// Reading files by name (either path form; a relative name is found case-blind). Failing to open,
// read or close a file raises EInOutError with the system's code.
#pragma once

#include <string>

namespace vcl {

// The first line of a text file of 8-bit characters, unconverted: everything before the first CR
// (a following LF belongs to the line end; a lone LF stays in the text); a Ctrl-Z or the end of the
// file ends the text. No length limit.
std::string ReadFirstLine(const std::string& fileName);

// The whole file as bytes.
std::string ReadFileBytes(const std::string& fileName);

// True when the name denotes an existing file that is not a directory.
bool FileExists(const std::string& fileName);

}  // namespace vcl
