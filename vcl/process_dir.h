// The process current directory, native, exactly as the system reports it: what the drive table
// and the program's view of the current directory (current_dir.h) both start from.
#pragma once

#include <string>

namespace vcl {

// "" when the system cannot tell (the directory was removed).
std::string ProcessCurrentDir();

}  // namespace vcl
