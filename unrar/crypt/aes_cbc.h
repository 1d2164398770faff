// AES in CBC mode without padding, decrypting a stream in place (RAR 3.x: 128-bit, RAR 5: 256-bit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "block_decryptor.h"

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace unrar::crypt {

class AesCbcDecryptor : public BlockDecryptor {
public:
    // keyBytes: 16 or 32.
    AesCbcDecryptor(const std::uint8_t* key, std::size_t keyBytes, const std::uint8_t iv[16]);
    ~AesCbcDecryptor() override;
    AesCbcDecryptor(const AesCbcDecryptor&) = delete;
    AesCbcDecryptor& operator=(const AesCbcDecryptor&) = delete;

    // n must be a multiple of 16; the chain continues across calls.
    void decrypt(std::uint8_t* data, std::size_t n) override;

private:
    EVP_CIPHER_CTX* ctx_;
};

}  // namespace unrar::crypt
