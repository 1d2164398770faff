// The process's file mode creation mask, which the permissions restored from an archive honour as
// the peers' do. Read once and kept: umask() can only be read by setting it, which would race
// with other threads that create files.
#pragma once

#include <sys/types.h>

#include <optional>

namespace unrar {

class ProcessUmask {
public:
    mode_t get();

private:
    std::optional<mode_t> mask_;
};

}  // namespace unrar
