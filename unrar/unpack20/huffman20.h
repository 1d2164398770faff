// Canonical Huffman codes of RAR 2.0: codes up to 15 bits, assigned shortest first and, within
// one length, in symbol order; read most significant bit first.
#pragma once

#include <array>
#include <cstdint>

#include "bitreader.h"

namespace unrar {

class HuffmanTable {
public:
    static constexpr int kMaxSymbols = 298;
    static constexpr int kMaxLength = 15;

    // False when the lengths claim more codes than fit (no encoder writes such a table). A code
    // that leaves some bit patterns unused is fine until one of them turns up.
    bool build(const std::uint8_t* lengths, int count);
    // The next symbol, or -1 for a bit pattern that is no code.
    int decode(BitReader& in) const {
        std::uint32_t bits = in.peek(kMaxLength + 1);
        std::uint16_t quick = quick_[bits >> (kMaxLength + 1 - kQuickBits)];
        if (quick != 0) {
            in.skip(quick & 0xf);
            return quick >> 4;
        }
        return decodeSlow(in, bits);
    }

private:
    static constexpr int kQuickBits = 10;

    int decodeSlow(BitReader& in, std::uint32_t bits) const;

    // Left-aligned in 16 bits: the first code of each length, and the end of that length's codes.
    std::array<std::uint32_t, kMaxLength + 1> first_{};
    std::array<std::uint32_t, kMaxLength + 1> limit_{};
    std::array<std::uint16_t, kMaxLength + 1> index_{};  // of each length's first symbol in sorted_
    std::array<std::uint16_t, kMaxSymbols> sorted_{};     // symbols by code
    // Codes up to kQuickBits long: symbol << 4 | length, 0 when the slow path must decide.
    std::array<std::uint16_t, 1 << kQuickBits> quick_{};
};

}  // namespace unrar
