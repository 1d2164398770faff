/*
 * Reads the byte-aligned header that opens each RAR 5.0 block and the four code tables that may
 * follow it.
 */
#include "block.h"

#include <array>

#include "code_lengths.h"

namespace unrar::rar50 {

bool readBlockHeader(BitReader& br, BlockHeader& header) {
    br.alignToByte();
    std::uint32_t flags = br.bits(8);
    std::uint32_t check = br.bits(8);
    // Bits 3 and 4 of the flags give the size field's width, 1 to 3 bytes.
    int sizeBytes = static_cast<int>((flags >> 3) & 3) + 1;
    if (sizeBytes == 4) return false;
    std::uint32_t size = 0;
    // The size field is little-endian.
    for (int i = 0; i < sizeBytes; ++i) size |= br.bits(8) << (8 * i);
    // The check byte is 0x5A XORed with the flags and each size byte, keeping the low 8 bits.
    if (((0x5A ^ flags ^ size ^ (size >> 8) ^ (size >> 16)) & 0xFF) != check) return false;

    // The last byte of the block holds only (flags & 7) + 1 of its bits.
    std::uint64_t start = br.position();
    // For example, size 10 with flags & 7 == 2 gives end = start + 80 - 8 + 3 = start + 75 bits.
    header.end = size == 0 ? start : start + std::uint64_t{size} * 8 - 8 + (flags & 7) + 1;
    header.last = (flags & 0x40) != 0;
    header.tables = (flags & 0x80) != 0;
    return true;
}

bool readTables(BitReader& br, CodeTables& tables, int distanceSymbols) {
    // Sized for the extended distance table, so either distance count fits.
    constexpr int kMost = kMainSymbols + kExtendedDistanceSymbols + kLowDistanceSymbols + kRepeatSymbols;
    std::array<std::uint8_t, kMost> lengths{};
    const int all = kMainSymbols + distanceSymbols + kLowDistanceSymbols + kRepeatSymbols;
    // All four tables' lengths come as one run and are then split in order: main, distance, low
    // distance, repeat.
    if (!readCodeLengths(br, lengths.data(), all, nullptr)) return false;

    const std::uint8_t* at = lengths.data();
    if (!tables.main.build(at, kMainSymbols)) return false;
    at += kMainSymbols;
    if (!tables.distance.build(at, distanceSymbols)) return false;
    at += distanceSymbols;
    if (!tables.lowDistance.build(at, kLowDistanceSymbols)) return false;
    at += kLowDistanceSymbols;
    return tables.repeatLength.build(at, kRepeatSymbols);
}

}  // namespace unrar::rar50
