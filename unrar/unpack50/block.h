// The framing of RAR 5.0 compressed data: block headers and the code tables a block may carry.
#pragma once

#include <cstdint>

#include "bitreader.h"
#include "huffman.h"

namespace unrar::rar50 {

inline constexpr int kMainCodes = 306;  // 256 literals, filter, last length, 4 repeats, 44 lengths
inline constexpr int kDistanceCodes = 64;
inline constexpr int kExtendedDistanceCodes = 80;  // RAR 7: distances beyond 4 GiB
inline constexpr int kLowDistanceCodes = 16;
inline constexpr int kRepeatLengthCodes = 44;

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
bool readTables(BitReader& br, CodeTables& tables, int distanceCodes);

}  // namespace unrar::rar50
