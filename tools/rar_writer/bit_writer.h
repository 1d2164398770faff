// Writing streams for the decoders' tests: bits most significant first, as the decoders read them,
// and the canonical codes of a table of code lengths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rartest {

class BitWriter {
public:
    void put(std::uint64_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (bits_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1) bytes_.back() |= static_cast<std::uint8_t>(0x80 >> (bits_ % 8));
            ++bits_;
        }
    }
    void byte(std::uint8_t b) { put(b, 8); }
    void putBytesLE(std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) put((value >> (8 * i)) & 0xFF, 8);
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
