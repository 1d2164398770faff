/*
 * Builds the reflected CRC-32 table once, on the first call, in a function-local static. C++11
 * makes its initialisation thread-safe, and the table is returned by reference.
 */
#include "crc_table.h"

namespace unrar::crypt {

const std::array<std::uint32_t, 256>& crcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace unrar::crypt
