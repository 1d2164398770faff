// Writing streams for the decoders' tests: bits most significant first, as the decoders read them,
// and the canonical codes of a table of code lengths.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rartest {

class BitWriter {
public:
    // The low `bits` bits of value (0..64), the highest first.
    void put(std::uint64_t value, int bits) {
        // A byte's worth at a time: benchmark archives run to hundreds of megabytes.
        while (bits > 0) {
            int used = static_cast<int>(bits_ % 8);
            if (used == 0) bytes_.push_back(0);
            int take = std::min(8 - used, bits);
            auto chunk = static_cast<std::uint32_t>((value >> (bits - take)) & ((1u << take) - 1));
            bytes_.back() |= static_cast<std::uint8_t>(chunk << (8 - used - take));
            bits -= take;
            bits_ += static_cast<std::uint64_t>(take);
        }
    }
    void byte(std::uint8_t b) { put(b, 8); }
    void putBytesLE(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) put((value >> (8 * i)) & 0xFF, 8);
    }
    // Another writer's bits after these.
    void append(const BitWriter& other) {
        if (bits_ % 8 == 0) {
            bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
            bits_ += other.bits_;
            return;
        }
        for (std::uint64_t i = 0; i < other.bits_; i += 8) {
            int n = static_cast<int>(std::min<std::uint64_t>(8, other.bits_ - i));
            put(other.bytes_[static_cast<std::size_t>(i / 8)] >> (8 - n), n);
        }
    }
    void align() {
        while (bits_ % 8 != 0) put(0, 1);
    }
    std::uint64_t bitCount() const { return bits_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // The bytes so far, padded to a whole byte; the writer starts afresh.
    std::vector<std::uint8_t> take() {
        align();
        bits_ = 0;
        return std::exchange(bytes_, {});
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t bits_ = 0;
};

// Canonical codes from lengths of at most 15 bits: shorter codes first, equal lengths in symbol
// order; a symbol of length 0 gets none.
template <class Length>
std::vector<std::uint32_t> canonicalCodes(const Length* lengths, std::size_t count) {
    std::vector<std::uint32_t> codes(count);
    std::uint32_t next = 0;
    for (int len = 1; len <= 15; ++len) {
        for (std::size_t s = 0; s < count; ++s)
            if (static_cast<int>(lengths[s]) == len) codes[s] = next++;
        next <<= 1;
    }
    return codes;
}

}  // namespace rartest
