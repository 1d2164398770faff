// The stored form of Huffman code lengths shared by RAR 2.9 and 5.0.
#pragma once

#include <cstdint>

#include "bitreader.h"

namespace unrar {

// Reads twenty 4-bit lengths of a pre-code (15 escapes a run of zeros; a run of none is 15 itself),
// then `count` lengths through that code: 0-15 a length, 16 and 17 repeat the previous length,
// 18 and 19 put zeros. With `previous` (RAR 2.9) a length is added to the entry's old length,
// modulo 16. False for a pre-code that cannot be built, a bit pattern that is no code, or a
// repeat with nothing before it; reading past the end is the caller's to check.
bool readCodeLengths(BitReader& br, std::uint8_t* out, int count, const std::uint8_t* previous);

}  // namespace unrar
