// Text from an archive made safe to print: a name or a comment can hold escape sequences that
// retitle or clear a terminal, and a newline that forges a line of the output.
#pragma once

#include <string>
#include <string_view>

namespace rarx {

// Control characters (C0, DEL and the C1 range) and bytes that are not UTF-8 written as bsdtar
// writes them: \a \b \t \n \v \f \r by letter, others as three octal digits (\033); a backslash
// doubled. keepLines: newlines and tabs stay as they are, a CR before a newline is dropped.
std::string terminalSafe(std::string_view text, bool keepLines = false);

}  // namespace rarx
