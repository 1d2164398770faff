/*
 * Recognises the standard RAR 3.x filter programs and runs them natively on FilterMemory's buffer.
 * identifyFilter accepts a program only when its first byte is the XOR of the rest, and its size
 * and CRC32 both match one of six known filters. FilterMemory::run takes the block size from r[4]
 * and the entry offset from r[6]; Delta, RGB and audio take their parameters from r[0] and r[1].
 * E8, E8E9 and Itanium change the block in place at offset 0, while the other three read it from 0
 * and write their result right after it, at offset size.
 */
#include "filters29.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "branch_filters.h"
#include "checksum.h"
#include "le_bytes.h"

namespace unrar::rar29 {

namespace {

bool runE8(std::uint8_t* mem, std::uint32_t size, std::uint32_t fileOffset, bool e9) {
    // Blocks under 4 bytes or larger than the memory are refused, and the data is left unchanged.
    if (size > FilterMemory::kSize || size < 4) return false;
    undoX86(mem, size, fileOffset, e9, false);
    return true;
}

// Reads a 32-bit little-endian word at byte bitPos / 8, drops the bitPos & 7 low bits and keeps
// count bits. count must be 1 to 32, since 0 would shift by 32. For example, bitPos 50 with count
// 4 gives bits 2 to 5 of the word at byte 6.
std::uint32_t itaniumBits(const std::uint8_t* data, unsigned bitPos, unsigned count) {
    std::uint32_t v = load32le(data + bitPos / 8) >> (bitPos & 7);
    return v & (0xFFFFFFFFu >> (32 - count));
}

// Writes value's low count bits at bitPos and always touches four bytes from bitPos / 8. The mask
// shifts a byte at a time with ones filled in on top, so bits outside the field keep their value;
// value must fit in count bits.
void itaniumSetBits(std::uint8_t* data, std::uint32_t value, unsigned bitPos, unsigned count) {
    unsigned at = bitPos / 8, shift = bitPos & 7;
    std::uint32_t andMask = ~((0xFFFFFFFFu >> (32 - count)) << shift);
    value <<= shift;
    for (unsigned i = 0; i < 4; ++i) {
        data[at + i] = static_cast<std::uint8_t>((data[at + i] & andMask) | value);
        andMask = (andMask >> 8) | 0xFF000000u;
        value >>= 8;
    }
}

// Works in 16-byte bundles. fileOffset becomes the bundle number, counted up with each bundle.
bool runItanium(std::uint8_t* mem, std::uint32_t size, std::uint32_t fileOffset) {
    if (size > FilterMemory::kSize || size < 21) return false;
    static constexpr std::uint8_t kMasks[16] = {4, 4, 6, 6, 0, 0, 7, 7, 4, 4, 0, 0, 4, 4, 0, 0};
    std::uint8_t* data = mem;
    fileOffset >>= 4;
    for (std::uint32_t pos = 0; pos < size - 21; pos += 16, data += 16, ++fileOffset) {
        // The low 5 bits of a bundle's first byte are its template. Only 0x10 to 0x1F index
        // kMasks, whose bits pick which of the three 41-bit slots, starting at bit 5, are
        // examined.
        int b = (data[0] & 0x1F) - 0x10;
        if (b < 0) continue;
        std::uint8_t mask = kMasks[b];
        if (mask == 0) continue;
        for (unsigned i = 0; i <= 2; ++i) {
            if (!(mask & (1u << i))) continue;
            unsigned start = i * 41 + 5;
            // In a slot whose 4 bits at 37 equal 5, the 20-bit field at bit 13 becomes itself
            // minus the bundle number, mod 2^20. Bundle 0x12 turns 0x00100 into 0x000EE.
            if (itaniumBits(data, start + 37, 4) == 5) {
                std::uint32_t offset = itaniumBits(data, start + 13, 20);
                itaniumSetBits(data, (offset - fileOffset) & 0xFFFFF, start + 13, 20);
            }
        }
    }
    return true;
}

// With no channels the filter's own program writes nothing into its output buffer; the
// buffer is given as zeros rather than whatever an earlier block left there.
bool runDelta(std::uint8_t* mem, std::uint32_t size, std::uint32_t channels) {
    // Output goes to mem + size, so both input and output must fit, which limits size to half the
    // memory.
    if (size > FilterMemory::kSize / 2 || channels > 1024) return false;
    if (channels == 0) std::memset(mem + size, 0, size);
    undoDelta(mem, mem + size, size, channels);
    return true;
}

// Rebuilds 3-byte pixels. widthField minus 3 is the row stride in bytes, and a stride above size
// is refused.
bool runRgb(std::uint8_t* mem, std::uint32_t size, std::uint32_t widthField, std::uint32_t posR) {
    std::uint32_t width = widthField - 3;
    if (size > FilterMemory::kSize / 2 || size < 3 || width > size || posR > 2) return false;
    const std::uint8_t* src = mem;
    std::uint8_t* dst = mem + size;
    for (std::uint32_t ch = 0; ch < 3; ++ch) {
        unsigned prev = 0;
        // Each of the three channels is decoded on its own, stepping 3 bytes at a time; prev is
        // that channel's last decoded byte.
        for (std::uint32_t i = ch; i < size; i += 3) {
            unsigned predicted;
            // From the second row on, the prediction is whichever of left, up and up-left is
            // nearest to left + up - up-left, with ties going to left, then up. In the first row
            // it is the left byte.
            if (i >= width + 3) {
                const std::uint8_t* upper = dst + i - width;
                unsigned up = upper[0], upLeft = upper[-3];
                predicted = prev + up - upLeft;
                int pa = std::abs(int(predicted - prev));
                int pb = std::abs(int(predicted - up));
                int pc = std::abs(int(predicted - upLeft));
                if (pa <= pb && pa <= pc)
                    predicted = prev;
                else if (pb <= pc)
                    predicted = up;
                else
                    predicted = upLeft;
            } else {
                predicted = prev;
            }
            // The pixel is the prediction minus the stored byte, mod 256.
            dst[i] = static_cast<std::uint8_t>(predicted - *src++);
            prev = dst[i];
        }
    }
    // posR is the offset of the first channel in each triple. The byte after it is added to it and
    // to the byte after that, so posR 0 adds byte 1 to bytes 0 and 2.
    for (std::uint32_t i = posR; i + 2 < size; i += 3) {
        std::uint8_t g = dst[i + 1];
        dst[i] = static_cast<std::uint8_t>(dst[i] + g);
        dst[i + 2] = static_cast<std::uint8_t>(dst[i + 2] + g);
    }
    return true;
}

// Decodes each channel with an adaptive predictor over its own earlier samples. Channels
// interleave byte by byte, and with no channels the output is zeroed as in runDelta.
bool runAudio(std::uint8_t* mem, std::uint32_t size, std::uint32_t channels) {
    if (size > FilterMemory::kSize / 2 || channels > 128) return false;
    if (channels == 0) std::memset(mem + size, 0, size);
    const std::uint8_t* src = mem;
    std::uint8_t* dst = mem + size;
    for (std::uint32_t ch = 0; ch < channels; ++ch) {
        unsigned prevByte = 0, prevDelta = 0, dif[7] = {};
        int d1 = 0, d2 = 0, d3;
        int k1 = 0, k2 = 0, k3 = 0;
        for (std::uint32_t i = ch, count = 0; i < size; i += channels, ++count) {
            d3 = d2;
            d2 = int(prevDelta) - d1;
            d1 = int(prevDelta);
            // The prediction is (8 × last sample + k1·d1 + k2·d2 + k3·d3) / 8, cut to a byte; the
            // stored byte is subtracted from it to give the sample.
            unsigned predicted = 8 * prevByte + unsigned(k1 * d1) + unsigned(k2 * d2) + unsigned(k3 * d3);
            predicted = (predicted >> 3) & 0xFF;
            unsigned cur = *src++;
            predicted -= cur;
            dst[i] = static_cast<std::uint8_t>(predicted);
            prevDelta = static_cast<unsigned>(static_cast<signed char>(predicted - prevByte));
            prevByte = predicted & 0xFF;
            // d is the coded byte, signed, times 8. dif[0] sums |d|, and dif[1] to dif[6] sum |d -
            // dn| and |d + dn| for d1, d2 and d3 in turn.
            int d = static_cast<signed char>(cur) * 8;
            dif[0] += unsigned(std::abs(d));
            dif[1] += unsigned(std::abs(d - d1));
            dif[2] += unsigned(std::abs(d + d1));
            dif[3] += unsigned(std::abs(d - d2));
            dif[4] += unsigned(std::abs(d + d2));
            dif[5] += unsigned(std::abs(d - d3));
            dif[6] += unsigned(std::abs(d + d3));
            // This runs at samples 0, 32, 64 and so on. All sums reset, and the weight tied to the
            // smallest sum moves one step, kept within -17 to 16; if dif[0] is smallest, nothing
            // moves.
            if ((count & 0x1F) == 0) {
                unsigned minDif = dif[0], numMin = 0;
                dif[0] = 0;
                for (unsigned j = 1; j < 7; ++j) {
                    if (dif[j] < minDif) {
                        minDif = dif[j];
                        numMin = j;
                    }
                    dif[j] = 0;
                }
                switch (numMin) {
                    case 1: if (k1 >= -16) --k1; break;
                    case 2: if (k1 < 16) ++k1; break;
                    case 3: if (k2 >= -16) --k2; break;
                    case 4: if (k2 < 16) ++k2; break;
                    case 5: if (k3 >= -16) --k3; break;
                    case 6: if (k3 < 16) ++k3; break;
                    default: break;
                }
            }
        }
    }
    return true;
}

}  // namespace

// A 1-byte program passes the XOR check only when its byte is 0, since the XOR of no bytes is 0.
bool identifyFilter(const std::uint8_t* code, std::size_t size, FilterKind& kind) {
    if (size == 0) return false;
    std::uint8_t x = 0;
    for (std::size_t i = 1; i < size; ++i) x ^= code[i];
    if (x != code[0]) return false;
    struct Known {
        std::size_t size;
        std::uint32_t crc;
        FilterKind kind;
    };
    static constexpr Known kKnown[] = {
        {53, 0xAD576887u, FilterKind::E8},      {57, 0x3CD7E57Eu, FilterKind::E8E9},
        {120, 0x3769893Fu, FilterKind::Itanium}, {29, 0x0E06077Du, FilterKind::Delta},
        {149, 0x1C2C5DC8u, FilterKind::Rgb},     {216, 0xBC85E701u, FilterKind::Audio},
    };
    // Both the size and the CRC must match the same entry.
    std::uint32_t crc = crc32(0, code, size);
    for (const auto& k : kKnown) {
        if (k.size == size && k.crc == crc) {
            kind = k.kind;
            return true;
        }
    }
    return false;
}

void FilterMemory::run(FilterKind kind, const std::uint32_t (&r)[7], std::uint32_t& outPos, std::uint32_t& outSize) {
    std::uint8_t* mem = mem_.data();
    std::uint32_t size = r[4];
    bool ok = false;
    bool separateOutput = false;
    switch (kind) {
        case FilterKind::E8: ok = runE8(mem, size, r[6], false); break;
        case FilterKind::E8E9: ok = runE8(mem, size, r[6], true); break;
        case FilterKind::Itanium: ok = runItanium(mem, size, r[6]); break;
        case FilterKind::Delta:
            separateOutput = true;
            ok = runDelta(mem, size, r[0]);
            break;
        case FilterKind::Rgb:
            separateOutput = true;
            ok = runRgb(mem, size, r[0], r[1]);
            break;
        case FilterKind::Audio:
            separateOutput = true;
            ok = runAudio(mem, size, r[0]);
            break;
    }
    // outSize is the size mod the memory size. An oversized r[4], which every filter refuses,
    // still gives an in-range count.
    outSize = size & (kSize - 1);
    // Only a separate-output filter that accepted its parameters reports its result at offset
    // size; otherwise the result is the block at 0, changed or not. For example, Delta over 0x100
    // bytes gives outPos 0x100 and outSize 0x100.
    outPos = separateOutput && ok && 2 * outSize <= kSize ? outSize : 0;
}

}  // namespace unrar::rar29
