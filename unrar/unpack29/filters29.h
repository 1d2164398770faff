// The filters RAR 3.x writes as VM programs, recognised by their bytecode and run natively in
// a 256 KiB memory as the VM's: the block at 0, a filter that needs a second buffer writes its
// result right after the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace unrar::rar29 {

enum class FilterKind { E8, E8E9, Itanium, Delta, Rgb, Audio };

// False for any program other than the standard ones.
bool identifyFilter(const std::uint8_t* code, std::size_t size, FilterKind& kind);

class FilterMemory {
public:
    static constexpr std::uint32_t kSize = 0x40000;
    static constexpr std::uint32_t kGlobalAddr = 0x3C000;  // what programs find in R3
    static constexpr std::uint32_t kFixedGlobalSize = 0x40;
    static constexpr std::uint32_t kGlobalSize = 0x2000;

    FilterMemory() : mem_(kSize + 4) {}
    std::uint8_t* data() { return mem_.data(); }

    // Runs a filter over the data already placed at 0, with the registers the definition set
    // (R4 the size, R6 the bytes of the entry written before the block). The result is at
    // outPos, outSize long. A filter that refuses its parameters leaves the block as it was,
    // as RAR does; the entry's checksum then judges it.
    void run(FilterKind kind, const std::uint32_t (&r)[7], std::uint32_t& outPos, std::uint32_t& outSize);

private:
    std::vector<std::uint8_t> mem_;
};

}  // namespace unrar::rar29
