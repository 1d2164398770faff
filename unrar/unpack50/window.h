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
        const std::size_t m = size_ - 1;
        const std::size_t d = static_cast<std::size_t>(pos) & m;
        const std::size_t s = (static_cast<std::size_t>(pos) - distance) & m;
        if (d + length > size_ || s + length > size_) {
            // Across the ring's end: rare.
            for (std::size_t i = 0; i < length; ++i) w[(d + i) & m] = w[(s + i) & m];
            return;
        }
        std::uint8_t* dst = w + d;
        const std::uint8_t* src = w + s;
        // Until the ring first fills, nothing after the match is live: steps may overshoot.
        const bool spare = pos + length + kSlack <= size_;
        if (s > d || distance >= length) {
            // No byte of the source is made by this copy.
            if (length >= kLongCopy) {
                std::memmove(dst, src, length);
            } else {
                copySteps<32>(dst, src, length, spare);
            }
        } else if (distance >= 32) {
            copySteps<32>(dst, src, length, spare);
        } else if (distance >= 16) {
            copySteps<16>(dst, src, length, spare);
        } else if (distance >= 8) {
            copySteps<8>(dst, src, length, spare);
        } else if (distance == 1) {
            std::memset(dst, *src, length);
        } else {
            // The pattern repeats every `distance` bytes, so also every `stride`: once that many
            // are in place, whole steps can follow.
            std::size_t stride = (16 + distance - 1) / distance * distance;
            std::size_t i = 0;
            for (; i < length && i < stride; ++i) dst[i] = src[i];
            if (i < length) copySteps<16>(dst + i, dst + i - stride, length - i, spare);
        }
    }

private:
    static constexpr std::size_t kSlack = 32;
    // From here on, the library's copy beats steps.
    static constexpr std::size_t kLongCopy = 128;

    // Copies in steps of N bytes, each read whole before it is written, so a source at least N
    // bytes behind (or anywhere ahead) gives the bytes one-by-one copying would. spare: the last
    // step may write up to N - 1 bytes past the end.
    template <std::size_t N>
    static void copySteps(std::uint8_t* dst, const std::uint8_t* src, std::size_t length, bool spare) {
        std::uint8_t step[N];
        std::size_t i = 0;
        for (; i + N <= length; i += N) {
            std::memcpy(step, src + i, N);
            std::memcpy(dst + i, step, N);
        }
        if (i == length) return;
        if (spare) {
            std::memcpy(step, src + i, N);
            std::memcpy(dst + i, step, N);
            return;
        }
        if constexpr (N > 8) {
            for (; i + 8 <= length; i += 8) {
                std::memcpy(step, src + i, 8);
                std::memcpy(dst + i, step, 8);
            }
        }
        for (; i < length; ++i) dst[i] = src[i];
    }

    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
};

}  // namespace unrar::rar50
