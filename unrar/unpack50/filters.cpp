#include "filters.h"

#include <cstring>

namespace unrar::rar50 {

namespace {

std::uint32_t load32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void store32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

// x86 CALL (and JMP) targets were made absolute by the packer; turn them back into relative ones.
void undoX86(std::uint8_t* data, std::uint32_t size, std::uint32_t fileOffset, bool withJumps) {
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
            w = (w & wordMask) ^ (0xE8 * kOnes);
            if (((w - kOnes) & ~w & (0x80 * kOnes)) == 0) {
                i += 8;
                continue;
            }
        }
        std::uint8_t op = data[i++];
        if ((op & opMask) != 0xE8) continue;
        std::uint32_t offset = (i + fileOffset) % kAddressSpace;
        std::uint32_t addr = load32(data + i);
        if (addr & 0x80000000u) {
            if (((addr + offset) & 0x80000000u) == 0) store32(data + i, addr + kAddressSpace);
        } else if (addr < kAddressSpace) {
            store32(data + i, addr - offset);
        }
        i += 4;
    }
}

// ARM BL instructions: 24-bit word offsets were made absolute.
void undoArm(std::uint8_t* data, std::uint32_t size, std::uint32_t fileOffset) {
    for (std::uint32_t i = 0; i + 3 < size; i += 4) {
        std::uint8_t* d = data + i;
        if (d[3] != 0xEB) continue;
        std::uint32_t target = d[0] | static_cast<std::uint32_t>(d[1]) << 8 |
                               static_cast<std::uint32_t>(d[2]) << 16;
        target -= (fileOffset + i) / 4;
        d[0] = static_cast<std::uint8_t>(target);
        d[1] = static_cast<std::uint8_t>(target >> 8);
        d[2] = static_cast<std::uint8_t>(target >> 16);
    }
}

// The packer stored each channel's bytes together as differences.
void undoDelta(const std::uint8_t* src, std::uint8_t* dst, std::uint32_t size, std::uint32_t channels) {
    for (std::uint32_t ch = 0; ch < channels; ++ch) {
        std::uint8_t prev = 0;
        for (std::uint32_t at = ch; at < size; at += channels) {
            prev = static_cast<std::uint8_t>(prev - *src++);
            dst[at] = prev;
        }
    }
}

}  // namespace

const std::uint8_t* applyFilter(const Filter& filter, std::uint8_t* data, std::uint32_t fileOffset,
                                std::vector<std::uint8_t>& scratch) {
    switch (filter.type) {
        case FilterType::Delta:
            if (scratch.size() < filter.length) scratch.resize(filter.length);
            undoDelta(data, scratch.data(), filter.length, filter.channels);
            return scratch.data();
        case FilterType::E8:
        case FilterType::E8E9:
            undoX86(data, filter.length, fileOffset, filter.type == FilterType::E8E9);
            return data;
        case FilterType::Arm:
            undoArm(data, filter.length, fileOffset);
            return data;
    }
    return data;
}

}  // namespace unrar::rar50
