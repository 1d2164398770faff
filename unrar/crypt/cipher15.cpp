/*
 * Implements the RAR 1.5 stream cipher. The constructor seeds four 16-bit key words from the
 * password's CRC register and a per-byte mix of the CRC table. apply advances those words once per
 * byte and XORs the high byte of key_[0] into the data. The key state persists across apply calls,
 * so bytes must be fed in stream order.
 */
#include "cipher15.h"

#include "checksum.h"
#include "crc_table.h"

namespace unrar::crypt {

namespace {

// Rotates a 16-bit value right by one bit, moving the low bit to bit 15.
std::uint16_t rotr16(std::uint16_t v) { return static_cast<std::uint16_t>((v >> 1) | (v << 15)); }

}  // namespace

Rar15Cipher::Rar15Cipher(std::string_view password) {
    const auto& tab = crcTable();
    // The seed is the CRC register before its final inversion.
    std::uint32_t crc = ~crc32(0, password.data(), password.size());
    key_[0] = static_cast<std::uint16_t>(crc);
    key_[1] = static_cast<std::uint16_t>(crc >> 16);
    key_[2] = key_[3] = 0;
    for (char ch : password) {
        auto p = static_cast<std::uint8_t>(ch);
        key_[2] = static_cast<std::uint16_t>(key_[2] ^ p ^ tab[p]);
        key_[3] = static_cast<std::uint16_t>(key_[3] + p + (tab[p] >> 16));
    }
}

void Rar15Cipher::apply(std::uint8_t* data, std::size_t n) {
    const auto& tab = crcTable();
    for (std::size_t i = 0; i < n; ++i) {
        key_[0] = static_cast<std::uint16_t>(key_[0] + 0x1234);
        std::uint32_t t = tab[(key_[0] & 0x1fe) >> 1];
        key_[1] = static_cast<std::uint16_t>(key_[1] ^ t);
        key_[2] = static_cast<std::uint16_t>(key_[2] - (t >> 16));
        key_[0] = static_cast<std::uint16_t>(key_[0] ^ key_[2]);
        key_[3] = static_cast<std::uint16_t>(rotr16(key_[3]) ^ key_[1]);
        key_[3] = rotr16(key_[3]);
        key_[0] = static_cast<std::uint16_t>(key_[0] ^ key_[3]);
        data[i] ^= static_cast<std::uint8_t>(key_[0] >> 8);
    }
}

}  // namespace unrar::crypt
