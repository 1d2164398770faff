// The input of the decoder harness: a head of kHeadSize bytes that chooses the decoder and the
// entries' parameters, then the packed bytes of one entry, or of two that form a solid run.
//
//   0      decoder: RAR 1.5, 2.0, 2.9 or 5.0, by the byte's value modulo 4 (kDecoders)
//   1      bit 0: the RAR 7 variant of the 5.0 format; bit 1: a second, solid entry follows;
//          bit 2: the first entry's size is unknown (its stream ends it)
//   2      dictionary: 2^(16 + value modulo 7) bytes, 64 KiB to 4 MiB
//   3-5    the first entry's unpacked size (little-endian)
//   6-8    the first entry's packed size, when a second entry follows
//   9-11   the second entry's unpacked size
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "decoder.h"

namespace fuzz {

struct DecoderInput {
    static constexpr std::size_t kHeadSize = 12;
    // Saved inputs hold these positions: the order stays.
    static constexpr std::array<unrar::DecoderFamily, 4> kDecoders = {
        unrar::DecoderFamily::Rar15, unrar::DecoderFamily::Rar20, unrar::DecoderFamily::Rar29,
        unrar::DecoderFamily::Rar50};

    unrar::DecoderFamily decoder = unrar::DecoderFamily::Rar15;
    int algorithmVersion = 0;
    bool sizeUnknown = false;
    std::uint64_t dictionarySize = 1 << 16;
    std::uint32_t firstSize = 0;
    bool second = false;
    std::uint32_t firstPacked = 0;
    std::uint32_t secondSize = 0;

    static DecoderInput parse(const std::uint8_t* head) {
        auto u24 = [head](int at) {
            return static_cast<std::uint32_t>(head[at] | (head[at + 1] << 8) | (head[at + 2] << 16));
        };
        DecoderInput in;
        in.decoder = kDecoders[head[0] % kDecoders.size()];
        in.algorithmVersion = head[1] & 1;
        in.second = head[1] & 2;
        in.sizeUnknown = head[1] & 4;
        in.dictionarySize = std::uint64_t{1} << (16 + head[2] % 7);
        in.firstSize = u24(3);
        in.firstPacked = u24(6);
        in.secondSize = u24(9);
        return in;
    }

    std::string head() const {
        std::string h(kHeadSize, '\0');
        for (std::size_t i = 0; i < kDecoders.size(); ++i)
            if (kDecoders[i] == decoder) h[0] = static_cast<char>(i);
        h[1] = static_cast<char>(algorithmVersion | (second ? 2 : 0) | (sizeUnknown ? 4 : 0));
        int log = std::bit_width(std::max<std::uint64_t>(dictionarySize, 1) - 1) - 16;
        h[2] = static_cast<char>(std::clamp(log, 0, 6));
        auto put24 = [&h](int at, std::uint32_t v) {
            for (int i = 0; i < 3; ++i) h[static_cast<std::size_t>(at + i)] = static_cast<char>(v >> (8 * i));
        };
        put24(3, firstSize);
        put24(6, firstPacked);
        put24(9, secondSize);
        return h;
    }
};

}  // namespace fuzz
