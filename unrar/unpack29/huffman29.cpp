/*
 * Builds the canonical tables that HuffmanTable::decode reads: the first code and limit per bit
 * length, left-aligned to 16 bits, the symbols sorted by length and then index, and a 10-bit
 * lookup filled for every code of at most 10 bits.
 */
#include "huffman29.h"

#include <algorithm>

namespace unrar::rar29 {

bool HuffmanTable::build(const std::uint8_t* lengths, int count) {
    int perLength[16] = {};
    for (int i = 0; i < count; ++i) ++perLength[lengths[i] & 15];
    perLength[0] = 0;

    std::uint32_t code = 0;
    int index = 0;
    for (int len = 1; len <= 15; ++len) {
        start_[len] = code;
        base_[len] = static_cast<std::uint16_t>(index);
        code += static_cast<std::uint32_t>(perLength[len]) << (16 - len);
        limit_[len] = code;
        index += perLength[len];
    }
    // A total above 0x10000 over-subscribes the 16-bit code space. Exactly 0x10000 is complete, as
    // with two lengths of 1; less leaves codes that decode() answers with -1.
    if (code > 0x10000) return false;

    int next[16];
    for (int len = 1; len <= 15; ++len) next[len] = base_[len];
    for (int i = 0; i < count; ++i) {
        int len = lengths[i] & 15;
        if (len != 0) symbols_[next[len]++] = static_cast<std::uint16_t>(i);
    }

    std::fill(std::begin(quick_), std::end(quick_), std::uint16_t{0});
    for (int len = 1; len <= kQuickBits; ++len) {
        for (int j = base_[len]; j < base_[len] + perLength[len]; ++j) {
            std::uint32_t c = start_[len] + (static_cast<std::uint32_t>(j - base_[len]) << (16 - len));
            std::uint32_t first = c >> (16 - kQuickBits);
            std::uint32_t n = 1u << (kQuickBits - len);
            // The entry can never be 0, since len is at least 1, so 0 in quick_ still means "not
            // here".
            auto entry = static_cast<std::uint16_t>(len << 9 | symbols_[j]);
            std::fill(quick_ + first, quick_ + first + n, entry);
        }
    }
    return true;
}

}  // namespace unrar::rar29
