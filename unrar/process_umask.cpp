#include "process_umask.h"

#include "os.h"

namespace unrar {

unsigned ProcessUmask::get() {
    if (!mask_) mask_ = os::readUmask();
    return *mask_;
}

}  // namespace unrar
