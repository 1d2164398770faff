/*
 * Builds a canonical code's decoding tables from per-symbol lengths: the left-aligned first and
 * end codes of each length, the symbols sorted by code, and a lookup of codes up to kQuickBits
 * long. decodeSlow scans the lengths for the rest.
 */
#include "huffman20.h"

namespace unrar {

bool HuffmanTable::build(const std::uint8_t* lengths, int count) {
    std::array<int, kMaxLength + 1> perLength{};
    // Only the low four bits are a length. Zero-length symbols get no code.
    for (int s = 0; s < count; ++s) ++perLength[lengths[s] & 0xf];
    perLength[0] = 0;

    std::uint32_t code = 0;
    std::uint16_t index = 0;
    std::array<std::uint16_t, kMaxLength + 1> fill{};
    for (int len = 1; len <= kMaxLength; ++len) {
        first_[len] = code << (16 - len);
        code += static_cast<std::uint32_t>(perLength[len]);
        // More codes of one length than 2^len oversubscribe it: three 1-bit lengths give 3 > 2.
        if (code > (1u << len)) return false;
        limit_[len] = code << (16 - len);
        code <<= 1;
        index_[len] = index;
        fill[len] = index;
        index = static_cast<std::uint16_t>(index + perLength[len]);
    }
    for (int s = 0; s < count; ++s) {
        int len = lengths[s] & 0xf;
        if (len != 0) sorted_[fill[len]++] = static_cast<std::uint16_t>(s);
    }

    quick_.fill(0);
    for (int len = 1; len <= kQuickBits; ++len) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(perLength[len]); ++i) {
            std::uint32_t symbol = sorted_[index_[len] + i];
            // A short code fills every slot that starts with its bits: a 3-bit code covers 2^7 =
            // 128 slots.
            std::uint32_t start = (first_[len] >> (16 - kQuickBits)) + (i << (kQuickBits - len));
            std::uint32_t span = 1u << (kQuickBits - len);
            // Keeping the length in the low four bits makes even symbol 0's entries nonzero, so 0
            // can mean the slow path.
            for (std::uint32_t j = 0; j < span; ++j)
                quick_[start + j] = static_cast<std::uint16_t>(symbol << 4 | static_cast<std::uint32_t>(len));
        }
    }
    return true;
}

int HuffmanTable::decodeSlow(BitReader& in, std::uint32_t bits) const {
    for (int len = 1; len <= kMaxLength; ++len) {
        if (bits < limit_[len]) {
            // Bits below this length's first code fall in a pattern an incomplete code leaves
            // unused.
            if (bits < first_[len]) return -1;
            in.skip(len);
            return sorted_[index_[len] + ((bits - first_[len]) >> (16 - len))];
        }
    }
    return -1;
}

}  // namespace unrar
