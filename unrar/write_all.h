// Writing a whole buffer to a file descriptor: short writes continue, interrupted ones retry.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace unrar {

inline bool writeAll(int fd, const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace unrar
