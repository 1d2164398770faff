#include "block.h"

#include <array>

namespace unrar::rar50 {

bool readBlockHeader(BitReader& br, BlockHeader& header) {
    br.alignToByte();
    std::uint32_t flags = br.bits(8);
    std::uint32_t check = br.bits(8);
    int sizeBytes = static_cast<int>((flags >> 3) & 3) + 1;
    if (sizeBytes == 4) return false;
    std::uint32_t size = 0;
    for (int i = 0; i < sizeBytes; ++i) size |= br.bits(8) << (8 * i);
    if (((0x5A ^ flags ^ size ^ (size >> 8) ^ (size >> 16)) & 0xFF) != check) return false;

    // The last byte of the block holds only (flags & 7) + 1 of its bits.
    std::uint64_t start = br.position();
    header.end = size == 0 ? start : start + std::uint64_t{size} * 8 - 8 + (flags & 7) + 1;
    header.last = (flags & 0x40) != 0;
    header.tables = (flags & 0x80) != 0;
    return true;
}

bool readTables(BitReader& br, CodeTables& tables, int distanceCodes) {
    constexpr int kLengthCodes = 20;
    std::array<std::uint8_t, kLengthCodes> lengthBits{};
    for (int i = 0; i < kLengthCodes;) {
        auto bits = static_cast<std::uint8_t>(br.bits(4));
        if (bits != 15) {
            lengthBits[i++] = bits;
            continue;
        }
        // 15 escapes a run of zeros; a run of none stands for 15 itself.
        std::uint32_t zeros = br.bits(4);
        if (zeros == 0) {
            lengthBits[i++] = 15;
            continue;
        }
        for (zeros += 2; zeros > 0 && i < kLengthCodes; --zeros) lengthBits[i++] = 0;
    }
    HuffmanDecoder lengthCode;
    if (!lengthCode.build(lengthBits.data(), kLengthCodes)) return false;

    constexpr int kMost = kMainCodes + kExtendedDistanceCodes + kLowDistanceCodes + kRepeatLengthCodes;
    std::array<std::uint8_t, kMost> lengths{};
    const int all = kMainCodes + distanceCodes + kLowDistanceCodes + kRepeatLengthCodes;
    for (int i = 0; i < all;) {
        int sym = lengthCode.decode(br);
        if (sym < 0) return false;
        if (sym < 16) {
            lengths[i++] = static_cast<std::uint8_t>(sym);
            continue;
        }
        // 16 and 17 repeat the previous length, 18 and 19 put zeros.
        std::uint32_t run = (sym & 1) == 0 ? 3 + br.bits(3) : 11 + br.bits(7);
        std::uint8_t value = 0;
        if (sym < 18) {
            if (i == 0) return false;
            value = lengths[i - 1];
        }
        for (; run > 0 && i < all; --run) lengths[i++] = value;
    }

    const std::uint8_t* at = lengths.data();
    if (!tables.main.build(at, kMainCodes)) return false;
    at += kMainCodes;
    if (!tables.distance.build(at, distanceCodes)) return false;
    at += distanceCodes;
    if (!tables.lowDistance.build(at, kLowDistanceCodes)) return false;
    at += kLowDistanceCodes;
    return tables.repeatLength.build(at, kRepeatLengthCodes);
}

}  // namespace unrar::rar50
