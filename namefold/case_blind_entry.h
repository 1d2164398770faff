// Finding a directory entry by a name given in another letter case.
#pragma once

#include <string>

namespace namefold {

// The name of the first entry of dir (the current directory when empty), in the directory's own
// order, that folds like name; "" when there is none or dir cannot be read.
std::string CaseBlindEntry(const std::string& dir, const std::string& name);

}  // namespace namefold
