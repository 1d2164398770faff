// Writing a whole buffer to an open file: short writes continue, interrupted ones retry.
#pragma once

#include <cstddef>

#include "os.h"

namespace unrar {

inline bool writeAll(int fd, const void* data, std::size_t n) { return os::writeAll(fd, data, n); }

}  // namespace unrar
