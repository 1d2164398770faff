/*
 * Asks getcwd for the directory, doubling a 256-byte buffer until the path fits.
 */
#include "process_dir.h"

#include <unistd.h>

#include <cerrno>

namespace vcl {

std::string ProcessCurrentDir() {
    std::string buf(256, '\0');
    while (!getcwd(buf.data(), buf.size())) {
        // Any failure other than a too-small buffer gives the empty string.
        if (errno != ERANGE) return "";
        buf.resize(buf.size() * 2);
    }
    return buf.c_str();
}

}  // namespace vcl
