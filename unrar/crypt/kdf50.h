// RAR 5.0 encryption keys: PBKDF2-HMAC-SHA256 over the password (UTF-8) and a 16-byte salt gives
// the AES-256 key, a key for the keyed checksums and the password check value.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace unrar::crypt {

struct Rar50Keys {
    std::array<std::uint8_t, 32> key{};
    std::array<std::uint8_t, 32> hashKey{};
    std::array<std::uint8_t, 8> passwordCheck{};
};

// lg2Count: the base-2 logarithm of the iteration count as the archive stores it (at most 24).
Rar50Keys deriveRar50Keys(std::string_view password, const std::uint8_t salt[16], unsigned lg2Count);

// The stored check value is 8 bytes followed by 4 bytes of SHA-256 over them; a check value whose
// own checksum fails says nothing about the password and is ignored (true).
bool passwordMatches(const Rar50Keys& keys, const std::uint8_t storedCheck[12]);

// Encrypted entries store keyed checksums instead of plain ones.
std::uint32_t keyedCrc32(std::uint32_t crc, const std::array<std::uint8_t, 32>& hashKey);
std::array<std::uint8_t, 32> keyedBlake2(const std::uint8_t digest[32],
                                         const std::array<std::uint8_t, 32>& hashKey);

}  // namespace unrar::crypt
