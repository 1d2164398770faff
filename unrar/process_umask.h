// The process's file mode creation mask, which the permissions restored from an archive honour as
// the peers' do. Read once and kept.
#pragma once

#include <optional>

namespace unrar {

class ProcessUmask {
public:
    unsigned get();

private:
    std::optional<unsigned> mask_;
};

}  // namespace unrar
