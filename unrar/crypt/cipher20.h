// The block cipher of RAR 2.0 archives: 32 Feistel rounds over a password-shuffled substitution
// table, with the four key words updated from every block's ciphertext.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "block_decryptor.h"

namespace unrar::crypt {

class Rar20Cipher : public BlockDecryptor {
public:
    explicit Rar20Cipher(std::string_view password);
    ~Rar20Cipher() override;
    Rar20Cipher(const Rar20Cipher&) = default;
    Rar20Cipher& operator=(const Rar20Cipher&) = default;

    void decrypt(std::uint8_t* data, std::size_t n) override;
    // Needed for the key set-up; also lets tests make their own ciphertext.
    void encryptBlock(std::uint8_t block[16]);

private:
    std::uint32_t substitute(std::uint32_t v) const;
    // The rounds shared by both directions; `reverse` runs the round keys backwards.
    void rounds(std::uint8_t block[16], bool reverse);
    void updateKeys(const std::uint8_t block[16]);

    std::array<std::uint8_t, 256> table_;
    std::array<std::uint32_t, 4> key_;
};

}  // namespace unrar::crypt
