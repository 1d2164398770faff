/*
 * Reverses the shared x86 and delta filters over one block. undoX86 works in place, and undoDelta
 * writes into a second buffer.
 */
#include "branch_filters.h"

#include <cstring>

#include "le_bytes.h"

namespace unrar {

void undoX86(std::uint8_t* data, std::uint32_t size, std::uint32_t fileOffset, bool withJumps, bool wrapOffset) {
    constexpr std::uint32_t kAddressSpace = 0x1000000;
    // 0xE9 differs from 0xE8 in the lowest bit only.
    const std::uint8_t opMask = withJumps ? 0xFE : 0xFF;
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    const std::uint64_t wordMask = opMask * kOnes;
    for (std::uint32_t i = 0; i + 4 < size;) {
        // Most bytes are no opcode of interest: pass over eight at a time while none is.
        if (i + 12 < size) {
            std::uint64_t w;
            std::memcpy(&w, data + i, 8);
            // Bytes matching the opcode become zero, and the test below is nonzero exactly when
            // some byte of the word is zero. The i + 12 < size guard keeps the eight-byte load in
            // range.
            w = (w & wordMask) ^ (0xE8 * kOnes);
            if (((w - kOnes) & ~w & (0x80 * kOnes)) == 0) {
                i += 8;
                continue;
            }
        }
        std::uint8_t op = data[i++];
        if ((op & opMask) != 0xE8) continue;
        std::uint32_t offset = i + fileOffset;
        if (wrapOffset) offset %= kAddressSpace;
        std::uint32_t addr = load32le(data + i);
        if (addr & 0x80000000u) {
            // Example: stored 0xFFFFFFF0 at offset 0x20 sums to 0x10, so 0x00FFFFF0 is written.
            // Stored 0x500 at offset 0x100 becomes 0x400. Any other value stays.
            if (((addr + offset) & 0x80000000u) == 0) store32le(data + i, addr + kAddressSpace);
        } else if (addr < kAddressSpace) {
            store32le(data + i, addr - offset);
        }
        i += 4;
    }
}

void undoDelta(const std::uint8_t* src, std::uint8_t* dst, std::uint32_t size, std::uint32_t channels) {
    for (std::uint32_t ch = 0; ch < channels; ++ch) {
        std::uint8_t prev = 0;
        for (std::uint32_t at = ch; at < size; at += channels) {
            // Each channel's differences lie together in src and are undone into every channels-th
            // byte of dst. With two channels, src a, b, c, d gives dst[0] = -a, dst[2] = -a-b,
            // dst[1] = -c, dst[3] = -c-d.
            prev = static_cast<std::uint8_t>(prev - *src++);
            dst[at] = prev;
        }
    }
}

}  // namespace unrar
