/*
 * Gives positioned reads of one open file through a 64 KiB read-ahead window; reads over 32 KiB go
 * straight to the file. The window is refilled from the requested position whenever it lacks any
 * requested byte, and close empties it so a reopened file never serves old bytes.
 */
#include "volume_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "os.h"

namespace unrar {

VolumeFile::~VolumeFile() {
    close();
}

VolumeFile::VolumeFile(VolumeFile&& other) noexcept {
    *this = std::move(other);
}

// The moved-from object is left with no descriptor and an empty window, so its destructor closes
// nothing this object now owns.
VolumeFile& VolumeFile::operator=(VolumeFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        ahead_ = std::move(other.ahead_);
        aheadPos_ = other.aheadPos_;
        aheadSize_ = std::exchange(other.aheadSize_, 0);
        size_ = other.size_;
        path_ = std::move(other.path_);
    }
    return *this;
}

bool VolumeFile::open(const std::string& path) {
    close();
    std::uint64_t size = 0;
    os::Fd fd = os::openForReading(path, size);
    if (fd == os::kNone) return false;
    fd_ = fd;
    size_ = size;
    path_ = path;
    return true;
}

std::size_t VolumeFile::read(std::uint64_t pos, void* dst, std::size_t n) const {
    if (n == 0) return 0;
    if (n > kAhead / 2) return readDirect(pos, dst, n);
    // Refills when any requested byte lies outside the window. For example, with the window at 0
    // holding 65536 bytes, reading 10 bytes at 65530 needs bytes up to 65540, so the window is
    // refilled starting at 65530.
    if (pos < aheadPos_ || pos - aheadPos_ + n > aheadSize_) {
        if (!ahead_) ahead_ = std::make_unique_for_overwrite<std::uint8_t[]>(kAhead);
        aheadPos_ = pos;
        aheadSize_ = readDirect(pos, ahead_.get(), kAhead);
    }
    std::size_t from = static_cast<std::size_t>(pos - aheadPos_);
    std::size_t got = from < aheadSize_ ? std::min(n, aheadSize_ - from) : 0;
    std::memcpy(dst, ahead_.get() + from, got);
    return got;
}

std::size_t VolumeFile::readDirect(std::uint64_t pos, void* dst, std::size_t n) const {
    return fd_ == os::kNone ? 0 : os::readAt(fd_, pos, dst, n);
}

void VolumeFile::close() {
    if (fd_ != os::kNone) os::close(fd_);
    fd_ = os::kNone;
    aheadSize_ = 0;
}

}  // namespace unrar
