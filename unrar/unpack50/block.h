// The framing of RAR 5.0 compressed data: block headers and the code tables a block may carry.
#pragma once

#include <cstdint>

#include "bitreader.h"
#include "huffman.h"

namespace unrar::rar50 {

inline constexpr int kMainSymbols = 306;  // 256 literals, filter, last length, 4 repeats, 44 lengths
inline constexpr int kDistanceSymbols = 64;
inline constexpr int kExtendedDistanceSymbols = 80;  // RAR 7: distances beyond 4 GiB
inline constexpr int kLowDistanceSymbols = 16;
inline constexpr int kRepeatSymbols = 44;

// The main table's codes above the literals.
inline constexpr int kFilterCode = 256;     // a filter record follows
inline constexpr int kRepeatLast = 257;     // the last length again, at the latest distance
inline constexpr int kOldDistance = 258;    // 258-261: a match at one of the four recent distances
inline constexpr int kLengthSlot = 262;     // 262-305: a match at a new distance

// Far matches are never short, so their length codes count from a longer length: a match beyond
// each of these distances is one byte longer than its code says.
inline constexpr std::uint64_t kNearDistance = 0x100;
inline constexpr std::uint64_t kFarDistance = 0x2000;
inline constexpr std::uint64_t kVeryFarDistance = 0x40000;

struct BlockHeader {
    std::uint64_t end = 0;  // bit position where the block's data ends
    bool last = false;      // the entry's data ends with this block
    bool tables = false;    // new code tables follow the header
};

struct CodeTables {
    HuffmanDecoder main;
    HuffmanDecoder distance;
    HuffmanDecoder lowDistance;
    HuffmanDecoder repeatLength;
};

// Reads the byte-aligned header at the reader's next byte boundary; false when it is malformed.
bool readBlockHeader(BitReader& br, BlockHeader& header);

// Reads the four code tables; false when they are malformed.
bool readTables(BitReader& br, CodeTables& tables, int distanceSymbols);

}  // namespace unrar::rar50
