// Canonical Huffman decoding for every RAR version from 2.0: codes of 1 to 15 bits, read most
// significant bit first, assigned in order of length and then of symbol.
#pragma once

#include <array>
#include <cstdint>

#include "bitreader.h"

namespace unrar {

class HuffmanDecoder {
public:
    static constexpr int kMaxBits = 15;
    static constexpr int kMaxSymbols = 512;
    static constexpr int kInvalid = -1;

    // False when the lengths over-subscribe the code space. An incomplete code is accepted;
    // reading one of its unused bit patterns yields kInvalid.
    bool build(const std::uint8_t* lengths, int count);

    // Inlined into every decoding loop: it is the hottest call of each.
    [[gnu::always_inline]] int decode(BitReader& br) const {
        std::uint32_t bits = br.peek(kMaxBits);
        std::uint16_t e = quick_[bits >> (kMaxBits - kQuickBits)];
        if (e & 15) {
            br.skip(e & 15);
            return e >> 4;
        }
        return decodeLong(br, bits);
    }

private:
    static constexpr int kQuickBits = 10;

    int decodeLong(BitReader& br, std::uint32_t bits) const;

    // symbol << 4 | length for codes of up to kQuickBits bits; 0 where the code is longer or unused.
    std::array<std::uint16_t, 1 << kQuickBits> quick_{};
    // Per length, as 15-bit left-justified values: the first code and the end of the codes.
    std::array<std::uint32_t, kMaxBits + 1> first_{};
    std::array<std::uint32_t, kMaxBits + 1> limit_{};
    std::array<std::uint16_t, kMaxBits + 1> offset_{};  // index into sorted_ of the first code
    std::array<std::uint16_t, kMaxSymbols> sorted_{};   // symbols by code
};

}  // namespace unrar
