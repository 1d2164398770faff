// The names a directory lists: namefold's one call to the system, made for POSIX by
// directory_names_posix.cpp (a port writes its counterpart).
#pragma once

#include <functional>
#include <string>

namespace namefold {

// The first of dir's entries, in the directory's own order, whose name `wanted` takes; "" when
// there is none or dir cannot be read.
std::string FirstNameWhere(const std::string& dir, const std::function<bool(const char* name)>& wanted);

}  // namespace namefold
