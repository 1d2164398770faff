// One open volume of an archive: positioned reads and its size. Short reads (headers, small
// entries) are served from a read-ahead window, so an archive of many small entries costs a
// system call per window rather than two per entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace unrar {

class VolumeFile {
public:
    VolumeFile() = default;
    ~VolumeFile();
    VolumeFile(const VolumeFile&) = delete;
    VolumeFile& operator=(const VolumeFile&) = delete;
    VolumeFile(VolumeFile&& other) noexcept;
    VolumeFile& operator=(VolumeFile&& other) noexcept;

    bool open(const std::string& path);
    const std::string& path() const { return path_; }
    std::uint64_t size() const { return size_; }
    // The open file, for copies the system makes of its bytes.
    int fd() const { return fd_; }
    // Bytes read at pos (fewer only at the end of the file or on an error).
    std::size_t read(std::uint64_t pos, void* dst, std::size_t n) const;

private:
    static constexpr std::size_t kAhead = 64 << 10;

    void close();
    std::size_t readDirect(std::uint64_t pos, void* dst, std::size_t n) const;

    int fd_ = -1;
    mutable std::unique_ptr<std::uint8_t[]> ahead_;
    mutable std::uint64_t aheadPos_ = 0;
    mutable std::size_t aheadSize_ = 0;
    std::uint64_t size_ = 0;
    std::string path_;
};

}  // namespace unrar
