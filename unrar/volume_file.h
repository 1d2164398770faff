// One open volume of an archive: positioned reads and its size.
#pragma once

#include <cstddef>
#include <cstdint>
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
    // Bytes read at pos (fewer only at the end of the file or on an error).
    std::size_t read(std::uint64_t pos, void* dst, std::size_t n) const;

private:
    void close();

    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::string path_;
};

}  // namespace unrar
