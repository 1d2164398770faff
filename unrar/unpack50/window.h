// The sliding dictionary of RAR 5.0: a ring of a power-of-two size addressed by stream position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace unrar::rar50 {

class Window {
public:
    // Makes the ring at least `size` bytes (a power of two), keeping the bytes of stream
    // positions [keepFrom, keepTo), which must fit the old ring. False when memory is short;
    // the old ring then stays.
    bool reserve(std::size_t size, std::uint64_t keepFrom, std::uint64_t keepTo);

    std::uint8_t* data() { return bytes_.get(); }
    std::size_t size() const { return size_; }
    std::size_t mask() const { return size_ - 1; }

    // Copies `length` bytes from `distance` back to position `pos`; the caller has checked that
    // the source lies in the ring. Byte order matters where the two overlap: a short distance
    // repeats a pattern.
    void copyMatch(std::uint64_t pos, std::size_t length, std::size_t distance) {
        std::uint8_t* w = bytes_.get();
        if (pos + length + kSlack <= size_) {
            // Ring not wrapped yet: nothing ahead of pos is live, so whole words may overshoot.
            std::uint8_t* dst = w + pos;
            const std::uint8_t* src = dst - distance;
            if (distance >= 8) {
                for (std::size_t i = 0; i < length; i += 8) std::memcpy(dst + i, src + i, 8);
            } else {
                for (std::size_t i = 0; i < length; ++i) dst[i] = src[i];
            }
            return;
        }
        std::size_t m = size_ - 1;
        std::size_t d = static_cast<std::size_t>(pos) & m;
        std::size_t s = (static_cast<std::size_t>(pos) - distance) & m;
        if (d + length <= size_ && s + length <= size_) {
            std::uint8_t* dst = w + d;
            const std::uint8_t* src = w + s;
            std::size_t i = 0;
            if ((s < d ? d - s : s - d) >= 8) {
                for (; i + 8 <= length; i += 8) std::memcpy(dst + i, src + i, 8);
            }
            for (; i < length; ++i) dst[i] = src[i];
            return;
        }
        for (std::size_t i = 0; i < length; ++i) w[(d + i) & m] = w[(s + i) & m];
    }

private:
    static constexpr std::size_t kSlack = 8;

    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
};

}  // namespace unrar::rar50
