#include "volume_file.h"

#include <utility>

#include "os.h"

namespace unrar {

VolumeFile::~VolumeFile() { close(); }

VolumeFile::VolumeFile(VolumeFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), path_(std::move(other.path_)) {}

VolumeFile& VolumeFile::operator=(VolumeFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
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
    return fd_ == os::kNone ? 0 : os::readAt(fd_, pos, dst, n);
}

void VolumeFile::close() {
    if (fd_ != os::kNone) os::close(fd_);
    fd_ = os::kNone;
}

}  // namespace unrar
