/*
 * Reads the pre-code's lengths, builds a Huffman decoder from them, then decodes the requested
 * number of lengths through it.
 */
#include "code_lengths.h"

#include "huffman.h"

namespace unrar {

bool readCodeLengths(BitReader& br, std::uint8_t* out, int count, const std::uint8_t* previous) {
    constexpr int kPreCodes = 20;
    std::uint8_t preLengths[kPreCodes];
    for (int i = 0; i < kPreCodes;) {
        auto bits = static_cast<std::uint8_t>(br.bits(4));
        if (bits != 15) {
            preLengths[i++] = bits;
            continue;
        }
        std::uint32_t zeros = br.bits(4);
        if (zeros == 0) {
            preLengths[i++] = 15;
            continue;
        }
        // Example: a nibble 15 followed by 3 gives five zero lengths; a run stops at the twentieth
        // entry.
        for (zeros += 2; zeros > 0 && i < kPreCodes; --zeros) preLengths[i++] = 0;
    }
    HuffmanDecoder preCode;
    if (!preCode.build(preLengths, kPreCodes)) return false;

    for (int i = 0; i < count;) {
        int sym = preCode.decode(br);
        if (sym < 0) return false;
        if (sym < 16) {
            out[i] = static_cast<std::uint8_t>(previous ? (sym + previous[i]) & 0xF : sym);
            ++i;
            continue;
        }
        // Even symbols read 3 bits for runs of 3 to 10, odd ones 7 bits for runs of 11 to 138; any
        // run is cut at count.
        std::uint32_t run = (sym & 1) == 0 ? 3 + br.bits(3) : 11 + br.bits(7);
        std::uint8_t value = 0;
        if (sym < 18) {
            // A repeat of the previous length needs a length before it.
            if (i == 0) return false;
            value = out[i - 1];
        }
        for (; run > 0 && i < count; --run) out[i++] = value;
    }
    return true;
}

}  // namespace unrar
