/*
 * Finds the process umask once per ProcessUmask: first from the Umask line of /proc/self/status,
 * which leaves the mask alone, and only if that fails by setting it and putting it back. Either
 * result is kept in mask_, so later calls make no system calls.
 */
#include "process_umask.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace unrar {

namespace {

// Linux 4.7 and later show the mask in /proc/self/status without touching it.
std::optional<mode_t> readStatusUmask() {
    std::FILE* f = std::fopen("/proc/self/status", "re");
    if (!f) return std::nullopt;
    std::optional<mode_t> mask;
    char line[256];
    while (!mask && std::fgets(line, sizeof line, f)) {
        unsigned value = 0;
        if (std::strncmp(line, "Umask:", 6) == 0 && std::sscanf(line + 6, "%o", &value) == 1)
            mask = static_cast<mode_t>(value & 0777);
    }
    std::fclose(f);
    return mask;
}

}  // namespace

mode_t ProcessUmask::get() {
    if (!mask_) {
        mask_ = readStatusUmask();
        if (!mask_) {
            // The mask can only be read by replacing it, so 022 is set briefly and the old value
            // restored at once.
            mode_t old = ::umask(022);
            ::umask(old);
            mask_ = old & 0777;
        }
    }
    return *mask_;
}

}  // namespace unrar
