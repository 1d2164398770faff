/*
 * Writes each chunk of unpacked data fully to standard output, retrying interrupted and short
 * writes. It keeps the first error, so every later call returns -1 at once.
 */
#include "data_output.h"

#include <unistd.h>

#include <cerrno>

namespace rarx {

int DataOutput::take(void* self, const unsigned char* data, std::size_t size) {
    auto& out = *static_cast<DataOutput*>(self);
    if (out.error_ != 0) return -1;
    while (size > 0) {
        ssize_t n = write(STDOUT_FILENO, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.error_ = errno;
            return -1;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace rarx
