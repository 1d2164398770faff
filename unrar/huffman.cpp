/*
 * Builds canonical Huffman tables from each symbol's bit length and decodes with them. build()
 * counts codes per length and gives each length its first code and limit, as 15-bit left-justified
 * values. It then sorts symbols by code and fills a 10-bit quick table. decode() in the header
 * uses that table and falls back to decodeLong() for longer codes.
 */
#include "huffman.h"

namespace unrar {

bool HuffmanDecoder::build(const std::uint8_t* lengths, int count) {
    std::array<int, kMaxBits + 1> perLength{};
    // Lengths are masked to 0-15; length 0 means the symbol is unused.
    for (int i = 0; i < count; ++i) ++perLength[lengths[i] & 15];

    std::int64_t room = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        // Kraft check: the free codes double at each length, less those used. Example: three codes
        // of length 1 give 2 - 3 = -1, so build() fails.
        room = room * 2 - perLength[len];
        if (room < 0) return false;
    }

    std::uint32_t code = 0;
    int index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        first_[len] = code;
        offset_[len] = static_cast<std::uint16_t>(index);
        // Example: two codes of length 1 give first_[1] 0 and limit_[1] 2 << 14 = 0x8000.
        code += static_cast<std::uint32_t>(perLength[len]) << (kMaxBits - len);
        limit_[len] = code;
        index += perLength[len];
    }

    std::array<std::uint16_t, kMaxBits + 1> next = offset_;
    for (int sym = 0; sym < count; ++sym) {
        int len = lengths[sym] & 15;
        if (len != 0) sorted_[next[len]++] = static_cast<std::uint16_t>(sym);
    }

    quick_.fill(0);
    for (int len = 1; len <= kQuickBits; ++len) {
        int n = perLength[len];
        for (int k = 0; k < n; ++k) {
            std::uint32_t c = first_[len] + (static_cast<std::uint32_t>(k) << (kMaxBits - len));
            std::uint32_t from = c >> (kMaxBits - kQuickBits);
            std::uint32_t span = 1u << (kQuickBits - len);
            auto entry = static_cast<std::uint16_t>(sorted_[offset_[len] + k] << 4 | len);
            // Each short code fills 2^(10 - len) slots of the quick table; a 3-bit code fills 128.
            for (std::uint32_t j = 0; j < span; ++j) quick_[from + j] = entry;
        }
    }
    return true;
}

int HuffmanDecoder::decodeLong(BitReader& br, std::uint32_t bits) const {
    // Codes are assigned from 0 upwards, so the bits not below one length's limit start a longer
    // code, and an incomplete code's unused patterns lie above the last limit.
    for (int len = kQuickBits + 1; len <= kMaxBits; ++len) {
        if (bits < limit_[len]) {
            br.skip(len);
            return sorted_[offset_[len] + ((bits - first_[len]) >> (kMaxBits - len))];
        }
    }
    return kInvalid;
}

}  // namespace unrar
