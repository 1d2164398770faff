// The CRC-32 lookup table (polynomial 0xEDB88320) that the old RAR ciphers mix into their keys.
#pragma once

#include <array>
#include <cstdint>

namespace unrar::crypt {

const std::array<std::uint32_t, 256>& crcTable();

}  // namespace unrar::crypt
