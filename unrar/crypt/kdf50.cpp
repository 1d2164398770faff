/*
 * Derives RAR 5.0 keys with PBKDF2-HMAC-SHA256 through libcrypto. PasswordHmac holds one HMAC
 * context keyed with the password and restarts it for each message. deriveRar50Keys runs a single
 * chain of it and takes the key, the hash key and the check value from points along that chain.
 * passwordMatches tests a derived check value against the stored one. keyedCrc32 and keyedBlake2
 * turn a plain CRC-32 or digest into the HMAC form that encrypted entries store.
 */
#include "kdf50.h"

#include <openssl/core_names.h>

#include <algorithm>
#include <stdexcept>

#include "libcrypto.h"
#include "secret.h"

namespace unrar::crypt {

namespace {

// One HMAC-SHA256 keyed with the password, restarted for each message.
class PasswordHmac {
public:
    explicit PasswordHmac(std::string_view password) {
        EVP_MAC* mac = c_.EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        ctx_ = mac ? c_.EVP_MAC_CTX_new(mac) : nullptr;
        c_.EVP_MAC_free(mac);
        char digest[] = "SHA256";
        OSSL_PARAM params[] = {c_.OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                               c_.OSSL_PARAM_construct_end()};
        if (!ctx_ || c_.EVP_MAC_init(ctx_, reinterpret_cast<const unsigned char*>(password.data()),
                                     password.size(), params) != 1)
            fail();
    }
    ~PasswordHmac() { c_.EVP_MAC_CTX_free(ctx_); }
    PasswordHmac(const PasswordHmac&) = delete;
    PasswordHmac& operator=(const PasswordHmac&) = delete;

    void run(const std::uint8_t* a, std::size_t aLen, const std::uint8_t* b, std::size_t bLen, std::uint8_t out[32]) {
        std::size_t outLen = 0;
        // A null key keeps the password's key schedule.
        if (c_.EVP_MAC_init(ctx_, nullptr, 0, nullptr) != 1 || c_.EVP_MAC_update(ctx_, a, aLen) != 1 ||
            (bLen && c_.EVP_MAC_update(ctx_, b, bLen) != 1) || c_.EVP_MAC_final(ctx_, out, &outLen, 32) != 1 ||
            outLen != 32)
            fail();
    }

private:
    // The context is freed and nulled before throwing. A throw from the constructor, where the
    // destructor does not run, therefore leaks nothing, and the later destructor does not free
    // twice.
    [[noreturn]] void fail() {
        c_.EVP_MAC_CTX_free(ctx_);
        ctx_ = nullptr;
        throw std::runtime_error("HMAC-SHA256 unavailable");
    }
    const LibCrypto& c_ = libcrypto();
    EVP_MAC_CTX* ctx_ = nullptr;
};

void hmacSha256(const std::array<std::uint8_t, 32>& key, const std::uint8_t* data, std::size_t len,
                std::uint8_t out[32]) {
    unsigned int outLen = 0;
    const LibCrypto& c = libcrypto();
    if (c.HMAC(c.EVP_sha256(), key.data(), static_cast<int>(key.size()), data, len, out, &outLen) == nullptr)
        throw std::runtime_error("HMAC failed");
}

}  // namespace

Rar50Keys deriveRar50Keys(std::string_view password, const std::uint8_t salt[16], unsigned lg2Count) {
    // The three values are one single-block PBKDF2-HMAC-SHA256 chain read after n, n+16 and n+32
    // rounds, so the chain is run once rather than once per value.
    const unsigned rounds = 1u << lg2Count;
    PasswordHmac hmac(password);
    static constexpr std::uint8_t kBlockIndex[4] = {0, 0, 0, 1};
    std::uint8_t u[32];
    std::uint8_t sum[32];
    std::uint8_t check[32];
    // U1 is HMAC over the salt followed by the block index 1 in big-endian, which is how PBKDF2
    // defines its first block.
    hmac.run(salt, 16, kBlockIndex, sizeof kBlockIndex, u);
    std::copy(u, u + 32, sum);
    Rar50Keys keys;
    // i counts the U values XORed into sum. For example, with lg2Count 15, rounds is 32768: the
    // key is the sum after 32768 rounds, the hash key after 32784, and the check after 32800, when
    // the loop stops.
    for (unsigned i = 1;; ++i) {
        if (i == rounds) std::copy(sum, sum + 32, keys.key.begin());
        if (i == rounds + 16) std::copy(sum, sum + 32, keys.hashKey.begin());
        if (i == rounds + 32) break;
        hmac.run(u, 32, nullptr, 0, u);
        for (int k = 0; k < 32; ++k) sum[k] ^= u[k];
    }
    std::copy(sum, sum + 32, check);
    // The 32 check bytes fold into 8 by XOR. Byte i goes to position i mod 8, so each result byte
    // combines four sum bytes.
    for (std::size_t i = 0; i < 32; ++i) keys.passwordCheck[i % 8] ^= check[i];
    wipeSecret(u, sizeof u);
    wipeSecret(sum, sizeof sum);
    wipeSecret(check, sizeof check);
    return keys;
}

bool passwordMatches(const Rar50Keys& keys, const std::uint8_t storedCheck[12]) {
    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned int sumLen = 0;
    const LibCrypto& c = libcrypto();
    c.EVP_Digest(storedCheck, 8, sum, &sumLen, c.EVP_sha256(), nullptr);
    // If the stored value's own SHA-256 prefix does not match, the check value is ignored and the
    // password passes.
    if (c.CRYPTO_memcmp(sum, storedCheck + 8, 4) != 0) return true;
    return c.CRYPTO_memcmp(keys.passwordCheck.data(), storedCheck, 8) == 0;
}

std::uint32_t keyedCrc32(std::uint32_t crc, const std::array<std::uint8_t, 32>& hashKey) {
    std::uint8_t raw[4] = {static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8),
                           static_cast<std::uint8_t>(crc >> 16), static_cast<std::uint8_t>(crc >> 24)};
    std::uint8_t digest[32];
    hmacSha256(hashKey, raw, sizeof raw, digest);
    std::uint32_t folded = 0;
    // Folds the 32-byte HMAC into 32 bits. Byte i is XORed in at bit 8*(i mod 4), little-endian,
    // so bytes 0, 4, 8 and so on land in the low byte.
    for (unsigned i = 0; i < 32; ++i) folded ^= std::uint32_t{digest[i]} << ((i & 3) * 8);
    return folded;
}

std::array<std::uint8_t, 32> keyedBlake2(const std::uint8_t digest[32], const std::array<std::uint8_t, 32>& hashKey) {
    std::array<std::uint8_t, 32> out{};
    hmacSha256(hashKey, digest, 32, out.data());
    return out;
}

}  // namespace unrar::crypt
