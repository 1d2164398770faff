/*
 * Packs a filter record into the 64-bit distance field of a batch command and unpacks it again, so
 * a filter can travel through a batch like any other command.
 */
#include "batch.h"

namespace unrar::rar50 {

std::uint64_t packFilter(const FilterRecord& f) {
    // Channels are stored minus one, so 1 to 32 fit in five bits.
    std::uint64_t channels = f.channels == 0 ? 0 : f.channels - 1;
    return std::uint64_t{f.offset} | std::uint64_t{f.length} << 32 | std::uint64_t{static_cast<std::uint8_t>(f.type)} << 55 |
           channels << 57;
}

FilterRecord unpackFilter(std::uint64_t v) {
    FilterRecord f;
    f.offset = static_cast<std::uint32_t>(v);
    f.length = static_cast<std::uint32_t>(v >> 32) & 0x7FFFFF;
    f.type = static_cast<FilterType>((v >> 55) & 3);
    // Only Delta gets channels back; for example, stored 2 comes back as 3, and other types come
    // back with 0.
    f.channels = f.type == FilterType::Delta ? static_cast<std::uint32_t>((v >> 57) & 31) + 1 : 0;
    return f;
}

// Length sits in bits 32 to 54; a longer one would spill into the type bits.
static_assert(kMaxFilterLength < (1u << 23));

}  // namespace unrar::rar50
