// The one rule for names compared without regard to case: every character of a UTF-8 name becomes
// its Unicode simple case folding (one character for one, as file systems that ignore case do).
#pragma once

#include <string>
#include <string_view>

namespace namefold {

// The name's folded form; two names are the same case-blind when their forms are equal. Bytes that
// are not valid UTF-8 stay as they are, so such names match only themselves.
std::string FoldCase(std::string_view name);

}  // namespace namefold
