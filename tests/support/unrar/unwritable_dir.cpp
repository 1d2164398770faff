/*
 * Turns an existing empty folder into a failing install target for the chosen fault and puts it
 * back on destruction. The constructor records what it did in mounted_, chmodded_ or replaced_,
 * which the destructor undoes in turn, and leaves a reason in why_ whenever the fault could not be
 * set up.
 */
#include "unwritable_dir.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace rartest {

namespace {

bool mountTmpfs(const std::string& path, unsigned long flags, const char* options, std::string& why) {
    // On failure errno's text goes into why, which makes ready() false.
    if (::mount("tmpfs", path.c_str(), "tmpfs", flags, options) == 0) return true;
    why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return false;
}

// Writes until the file system is full.
void fill(const std::string& path) {
    std::ofstream out(path + "/.filler", std::ios::binary);
    const std::vector<char> block(4096, 'f');
    // Stops at the first failed write or flush, once the 64k tmpfs is full; the filler file stays
    // until unmounting.
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
}

}  // namespace

UnwritableDir::UnwritableDir(const std::string& path, Fault fault) : path_(path) {
    const bool root = ::geteuid() == 0;
    switch (fault) {
        case Fault::ReadOnly:
            if (root) {
                mounted_ = mountTmpfs(path, MS_RDONLY, "size=64k", why_);
            } else {
                chmodded_ = ::chmod(path.c_str(), 0555) == 0;
                if (!chmodded_) why_ = std::string("cannot chmod: ") + std::strerror(errno);
            }
            break;
        case Fault::NoSpace:
        case Fault::NoInodes:
            if (!root) {
                why_ = "a full file system needs root to mount a tmpfs";
                break;
            }
            // With one inode the root folder takes it; without space left a file can be made, not written.
            mounted_ = mountTmpfs(path, 0, fault == Fault::NoSpace ? "size=64k" : "size=64k,nr_inodes=1", why_);
            if (mounted_ && fault == Fault::NoSpace) fill(path);
            break;
        case Fault::NotAFolder:
            replaced_ = ::rmdir(path.c_str()) == 0;
            if (replaced_)
                std::ofstream(path) << "not a folder";
            else
                why_ = std::string("cannot remove the folder: ") + std::strerror(errno);
            break;
    }
}

UnwritableDir::~UnwritableDir() {
    // MNT_DETACH unmounts even while something still uses the mount.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    if (chmodded_) ::chmod(path_.c_str(), 0755);
    // The file put in the folder's place is removed and an empty folder made again.
    if (replaced_ && ::unlink(path_.c_str()) == 0) ::mkdir(path_.c_str(), 0755);
}

}  // namespace rartest
