/*
 * Reverses the RAR 5.0 filters on a block of unpacked data. Delta writes its result into the
 * caller's scratch buffer, while the x86 and ARM branch filters rewrite the block in place.
 */
#include "filters.h"

#include <cstring>

#include "branch_filters.h"

namespace unrar::rar50 {

namespace {

// ARM BL instructions: 24-bit word offsets were made absolute.
void undoArm(std::uint8_t* data, std::uint32_t size, std::uint32_t fileOffset) {
    // Only whole 4-byte words are examined; up to three trailing bytes stay as they are.
    for (std::uint32_t i = 0; i + 3 < size; i += 4) {
        std::uint8_t* d = data + i;
        if (d[3] != 0xEB) continue;
        std::uint32_t target = d[0] | static_cast<std::uint32_t>(d[1]) << 8 |
                               static_cast<std::uint32_t>(d[2]) << 16;
        // Subtracts the instruction's word position; for example, fileOffset 0x100 and i 8
        // subtract 0x42, modulo 2^24.
        target -= (fileOffset + i) / 4;
        d[0] = static_cast<std::uint8_t>(target);
        d[1] = static_cast<std::uint8_t>(target >> 8);
        d[2] = static_cast<std::uint8_t>(target >> 16);
    }
}

}  // namespace

const std::uint8_t* applyFilter(const Filter& filter, std::uint8_t* data, std::uint32_t fileOffset,
                                std::vector<std::uint8_t>& scratch) {
    switch (filter.type) {
        case FilterType::Delta:
            // Scratch grows as needed and is never shrunk, so it is reused across blocks.
            if (scratch.size() < filter.length) scratch.resize(filter.length);
            undoDelta(data, scratch.data(), filter.length, filter.channels);
            return scratch.data();
        case FilterType::E8:
        case FilterType::E8E9:
            undoX86(data, filter.length, fileOffset, filter.type == FilterType::E8E9, true);
            return data;
        case FilterType::Arm:
            undoArm(data, filter.length, fileOffset);
            return data;
    }
    // A type outside the four known values leaves the data unchanged.
    return data;
}

}  // namespace unrar::rar50
