// Canonical Huffman decoding for the RAR 2.9 LZ tables: a 10-bit lookup table for the common
// short codes, a walk over the per-length limits for the rest.
#pragma once

#include <cstdint>

#include "bitreader.h"

namespace unrar::rar29 {

class HuffmanTable {
public:
    static constexpr int kMaxSymbols = 299;

    // False when the lengths over-subscribe the code space (a corrupt table).
    bool build(const std::uint8_t* lengths, int count);

    // The next symbol, or -1 when the bits match no code of an incomplete table.
    int decode(BitReader& br) const {
        std::uint32_t v = br.peek(16);
        std::uint16_t q = quick_[v >> (16 - kQuickBits)];
        if (q != 0) {
            br.skip(q >> 9);
            return q & 0x1ff;
        }
        for (int len = kQuickBits + 1; len <= 15; ++len) {
            if (v < limit_[len]) {
                br.skip(len);
                return symbols_[base_[len] + ((v - start_[len]) >> (16 - len))];
            }
        }
        return -1;
    }

private:
    static constexpr int kQuickBits = 10;
    std::uint32_t start_[16]{};  // first code of each length, aligned to 16 bits
    std::uint32_t limit_[16]{};  // one past the last code of each length
    std::uint16_t base_[16]{};   // index in symbols_ of each length's first symbol
    std::uint16_t symbols_[kMaxSymbols]{};
    std::uint16_t quick_[1 << kQuickBits]{};  // length << 9 | symbol; 0 for longer or no code
};

}  // namespace unrar::rar29
