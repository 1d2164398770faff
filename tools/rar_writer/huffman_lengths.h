// Huffman code lengths from symbol frequencies, limited to the longest code a format allows.
#pragma once

#include <cstdint>
#include <vector>

namespace rartest {

// One length per symbol: 0 for a symbol that never occurs, 1 for a lone one, at most maxBits.
std::vector<std::uint8_t> huffmanLengths(const std::uint32_t* frequencies, int count, int maxBits);

}  // namespace rartest
