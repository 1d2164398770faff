#include "volume_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace unrar {

VolumeFile::~VolumeFile() {
    close();
}

VolumeFile::VolumeFile(VolumeFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      ahead_(std::move(other.ahead_)),
      aheadPos_(other.aheadPos_),
      aheadSize_(std::exchange(other.aheadSize_, 0)),
      size_(other.size_),
      path_(std::move(other.path_)) {}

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
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(st.st_size);
    path_ = path;
    return true;
}

std::size_t VolumeFile::read(std::uint64_t pos, void* dst, std::size_t n) const {
    if (n == 0) return 0;
    if (n > kAhead / 2) return readDirect(pos, dst, n);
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
    std::size_t done = 0;
    auto* out = static_cast<char*>(dst);
    while (done < n && fd_ >= 0) {
        ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(pos + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

void VolumeFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    aheadSize_ = 0;
}

}  // namespace unrar
