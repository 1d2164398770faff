// The sliding window shared by the RAR 1.5 and 2.0 decompressors, with the history of match
// distances both keep. Their matches reach back at most 1 MiB whatever dictionary the header
// declares, so one fixed window serves every entry and a solid run never has to resize it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "decoder.h"

namespace unrar {

class LzWindow {
public:
    static constexpr std::uint32_t kSize = 1u << 20;
    static constexpr std::uint32_t kMask = kSize - 1;

    // Forgets everything: the next entry starts on a zeroed window. False when memory is short.
    bool clear();
    // Starts an entry that produces `size` bytes into `out`; the window's contents carry over.
    void startEntry(UnpackedOutput& out, std::uint64_t size);

    void put(std::uint8_t b) {
        data_[pos_] = b;
        pos_ = (pos_ + 1) & kMask;
        ++produced_;
    }
    void copy(std::uint32_t distance, std::uint32_t length);

    bool full() const { return produced_ >= size_; }

    // Hands the pending bytes to the output once enough have gathered; false when refused.
    bool flushIfBig() { return ((pos_ - flushed_) & kMask) < kFlushAt || flush(); }
    // Hands every pending byte (never beyond the entry's size) to the output.
    bool flush();

private:
    // Blocks of a quarter window keep every write large while leaving room for the longest
    // match between two checks.
    static constexpr std::uint32_t kFlushAt = kSize / 4;

    std::unique_ptr<std::uint8_t[]> data_;
    std::uint32_t pos_ = 0;
    std::uint32_t flushed_ = 0;
    std::uint64_t produced_ = 0;  // in the current entry
    std::uint64_t size_ = 0;
    std::uint64_t earlier_ = 0;  // produced by earlier entries since the last clear
    UnpackedOutput* out_ = nullptr;
};

// The last four match distances, most recent last, and the last match.
struct DistanceHistory {
    std::array<std::uint32_t, 4> ring{};
    std::uint32_t next = 0;
    std::uint32_t lastDistance = 0;
    std::uint32_t lastLength = 0;

    void push(std::uint32_t distance) {
        ring[next] = distance;
        next = (next + 1) & 3;
    }
    // n = 1 is the most recent.
    std::uint32_t back(std::uint32_t n) const { return ring[(next - n) & 3]; }
};

}  // namespace unrar
