// The RAR 5.0 filters, applied to a block of unpacked data on its way to the output; the window
// keeps the unfiltered bytes, which later matches refer to.
#pragma once

#include <cstdint>
#include <vector>

namespace unrar::rar50 {

enum class FilterType : std::uint8_t { Delta = 0, E8 = 1, E8E9 = 2, Arm = 3 };

struct Filter {
    std::uint64_t start = 0;  // stream position of the block's first byte
    std::uint32_t length = 0;
    FilterType type = FilterType::Delta;
    std::uint32_t channels = 0;  // Delta only
};

// Filters data (length bytes) in place, or into scratch for Delta; returns where the result is.
// fileOffset is the block's position in its entry, which the branch filters work relative to.
const std::uint8_t* applyFilter(const Filter& filter, std::uint8_t* data, std::uint32_t fileOffset,
                                std::vector<std::uint8_t>& scratch);

}  // namespace unrar::rar50
