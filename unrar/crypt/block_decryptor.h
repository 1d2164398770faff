// A cipher that decrypts a stream in whole 16-byte blocks, its state carried across calls.
#pragma once

#include <cstddef>
#include <cstdint>

namespace unrar::crypt {

class BlockDecryptor {
public:
    virtual ~BlockDecryptor() = default;
    // n must be a multiple of 16.
    virtual void decrypt(std::uint8_t* data, std::size_t n) = 0;
};

}  // namespace unrar::crypt
