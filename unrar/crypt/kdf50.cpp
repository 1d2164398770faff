#include "kdf50.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace unrar::crypt {

namespace {

void pbkdf2(std::string_view password, const std::uint8_t salt[16], unsigned iterations, std::uint8_t out[32]) {
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, 16,
                          static_cast<int>(iterations), EVP_sha256(), 32, out) != 1)
        throw std::runtime_error("PBKDF2 failed");
}

void hmacSha256(const std::array<std::uint8_t, 32>& key, const std::uint8_t* data, std::size_t len,
                std::uint8_t out[32]) {
    unsigned int outLen = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data, len, out, &outLen) == nullptr)
        throw std::runtime_error("HMAC failed");
}

}  // namespace

Rar50Keys deriveRar50Keys(std::string_view password, const std::uint8_t salt[16], unsigned lg2Count) {
    // The three values are one PBKDF2 chain read after n, n+16 and n+32 rounds; OpenSSL gives each
    // as a PBKDF2 of that many rounds.
    const unsigned rounds = 1u << lg2Count;
    Rar50Keys keys;
    std::uint8_t check[32];
    pbkdf2(password, salt, rounds, keys.key.data());
    pbkdf2(password, salt, rounds + 16, keys.hashKey.data());
    pbkdf2(password, salt, rounds + 32, check);
    for (std::size_t i = 0; i < 32; ++i) keys.passwordCheck[i % 8] ^= check[i];
    OPENSSL_cleanse(check, sizeof check);
    return keys;
}

bool passwordMatches(const Rar50Keys& keys, const std::uint8_t storedCheck[12]) {
    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned int sumLen = 0;
    EVP_Digest(storedCheck, 8, sum, &sumLen, EVP_sha256(), nullptr);
    if (CRYPTO_memcmp(sum, storedCheck + 8, 4) != 0) return true;
    return CRYPTO_memcmp(keys.passwordCheck.data(), storedCheck, 8) == 0;
}

std::uint32_t keyedCrc32(std::uint32_t crc, const std::array<std::uint8_t, 32>& hashKey) {
    std::uint8_t raw[4] = {static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8),
                           static_cast<std::uint8_t>(crc >> 16), static_cast<std::uint8_t>(crc >> 24)};
    std::uint8_t digest[32];
    hmacSha256(hashKey, raw, sizeof raw, digest);
    std::uint32_t folded = 0;
    for (unsigned i = 0; i < 32; ++i) folded ^= std::uint32_t{digest[i]} << ((i & 3) * 8);
    return folded;
}

std::array<std::uint8_t, 32> keyedBlake2(const std::uint8_t digest[32], const std::array<std::uint8_t, 32>& hashKey) {
    std::array<std::uint8_t, 32> out{};
    hmacSha256(hashKey, digest, 32, out.data());
    return out;
}

}  // namespace unrar::crypt
