// Key and IV of RAR 3.x/4.x encryption (AES-128-CBC), derived by SHA-1 from the password as
// UTF-16LE and the 8-byte salt.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace unrar::crypt {

struct Rar30Key {
    std::array<std::uint8_t, 16> key{};
    std::array<std::uint8_t, 16> iv{};
};

// password: UTF-8. salt: 8 bytes, or null for archives that store none.
Rar30Key deriveRar30Key(std::string_view password, const std::uint8_t* salt);

}  // namespace unrar::crypt
