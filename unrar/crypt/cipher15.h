// The stream cipher of RAR 1.5 archives: four 16-bit key words seeded from the password's CRC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace unrar::crypt {

class Rar15Cipher {
public:
    explicit Rar15Cipher(std::string_view password);
    // Encryption and decryption are the same keystream XOR.
    void apply(std::uint8_t* data, std::size_t n);

private:
    std::uint16_t key_[4];
};

}  // namespace unrar::crypt
