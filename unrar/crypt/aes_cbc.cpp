/*
 * Decrypts AES-CBC in place through libcrypto. The constructor sets up one context with the key
 * and IV and turns padding off. It chooses AES-256 for a 32-byte key and AES-128 for a 16-byte
 * one. decrypt feeds that context whole blocks, so the chain carries across calls.
 */
#include "aes_cbc.h"

#include <climits>
#include <stdexcept>

#include "libcrypto.h"

namespace unrar::crypt {

AesCbcDecryptor::AesCbcDecryptor(const std::uint8_t* key, std::size_t keyBytes, const std::uint8_t iv[16])
    : ctx_(libcrypto().EVP_CIPHER_CTX_new()) {
    const LibCrypto& c = libcrypto();
    const EVP_CIPHER* cipher = keyBytes == 32 ? c.EVP_aes_256_cbc() : c.EVP_aes_128_cbc();
    // Any failure frees the context and throws; freeing a null context is allowed. This is needed
    // because the destructor does not run when a constructor throws.
    if (ctx_ == nullptr || (keyBytes != 16 && keyBytes != 32) ||
        c.EVP_DecryptInit_ex(ctx_, cipher, nullptr, key, iv) != 1) {
        c.EVP_CIPHER_CTX_free(ctx_);
        throw std::runtime_error("AES unavailable");
    }
    c.EVP_CIPHER_CTX_set_padding(ctx_, 0);
}

AesCbcDecryptor::~AesCbcDecryptor() { libcrypto().EVP_CIPHER_CTX_free(ctx_); }

void AesCbcDecryptor::decrypt(std::uint8_t* data, std::size_t n) {
    while (n > 0) {
        // Each chunk is capped at the largest multiple of 16 that fits in an int, so no chunk ends
        // inside a block. With padding off, output length equals input length, which the check
        // below requires.
        int chunk = static_cast<int>(n > (INT_MAX & ~15) ? (INT_MAX & ~15) : n);
        int outLen = 0;
        if (libcrypto().EVP_DecryptUpdate(ctx_, data, &outLen, data, chunk) != 1 || outLen != chunk)
            throw std::runtime_error("AES decryption failed");
        data += chunk;
        n -= static_cast<std::size_t>(chunk);
    }
}

}  // namespace unrar::crypt
