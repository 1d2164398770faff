// rarx's messages on standard error, one line each, made safe for the terminal. Standard output
// is flushed first, so that both stay in order when they share a pipe.
#pragma once

#include <string>
#include <string_view>

namespace rarx {

// "rarx: ARCHIVE: message".
void report(std::string_view archive, std::string_view message);
// "rarx: message".
void reportProgram(std::string_view message);
// What a library code means, for when the library has nothing more to say.
const char* codeText(int code);

}  // namespace rarx
