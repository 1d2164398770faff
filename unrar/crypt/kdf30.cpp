#include "kdf30.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "libcrypto.h"
#include "secret.h"
#include "utf16.h"

namespace unrar::crypt {

namespace {

using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&::EVP_MD_CTX_free)>;

constexpr int kRounds = 0x40000;

std::uint32_t rol1(std::uint32_t v) { return (v << 1) | (v >> 31); }

// RAR 3.x hashed the password with a SHA-1 whose transform, for every 64-byte block it took
// straight from the caller's buffer, left its expanded message words W[64..79] there in place of
// the data. Long passwords (28 characters and more) depend on that, so the buffer is changed the
// same way after OpenSSL hashed the original bytes.
void scribbleLikeRar30(std::uint8_t* block) {
    std::uint32_t w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = (std::uint32_t{block[4 * t]} << 24) | (std::uint32_t{block[4 * t + 1]} << 16) |
               (std::uint32_t{block[4 * t + 2]} << 8) | std::uint32_t{block[4 * t + 3]};
    for (int t = 16; t < 80; ++t) w[t] = rol1(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16]);
    for (int k = 0; k < 16; ++k)
        for (int b = 0; b < 4; ++b) block[4 * k + b] = static_cast<std::uint8_t>(w[64 + k] >> (8 * b));
}

void hashLikeRar30(const LibCrypto& c, EVP_MD_CTX* ctx, std::uint64_t& total, std::uint8_t* data, std::size_t len) {
    c.EVP_DigestUpdate(ctx, data, len);
    std::size_t used = static_cast<std::size_t>(total & 63);
    total += len;
    if (used + len <= 63) return;
    for (std::size_t i = 64 - used; i + 63 < len; i += 64) scribbleLikeRar30(data + i);
}

}  // namespace

Rar30Key deriveRar30Key(std::string_view password, const std::uint8_t* salt) {
    // The password's bytes, and the digest that holds the key, are wiped however this ends.
    std::vector<std::uint8_t> raw = utf8ToUtf16le(password, salt != nullptr ? 8 : 0);
    if (salt != nullptr) raw.insert(raw.end(), salt, salt + 8);
    unsigned char digest[EVP_MAX_MD_SIZE];
    struct Wipe {
        std::vector<std::uint8_t>& raw;
        unsigned char* digest;
        ~Wipe() {
            wipeSecret(raw.data(), raw.size());
            wipeSecret(digest, EVP_MAX_MD_SIZE);
        }
    } wipe{raw, digest};

    const LibCrypto& c = libcrypto();
    MdCtx ctx(c.EVP_MD_CTX_new(), c.EVP_MD_CTX_free);
    MdCtx probe(c.EVP_MD_CTX_new(), c.EVP_MD_CTX_free);
    if (!ctx || !probe || c.EVP_DigestInit_ex(ctx.get(), c.EVP_sha1(), nullptr) != 1)
        throw std::runtime_error("SHA-1 unavailable");

    Rar30Key out;
    std::uint64_t total = 0;
    unsigned int digestLen = 0;
    for (int i = 0; i < kRounds; ++i) {
        if (!raw.empty()) hashLikeRar30(c, ctx.get(), total, raw.data(), raw.size());
        std::uint8_t counter[3] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8),
                                   static_cast<std::uint8_t>(i >> 16)};
        hashLikeRar30(c, ctx.get(), total, counter, sizeof counter);
        if (i % (kRounds / 16) == 0) {
            c.EVP_MD_CTX_copy_ex(probe.get(), ctx.get());
            c.EVP_DigestFinal_ex(probe.get(), digest, &digestLen);
            out.iv[static_cast<std::size_t>(i / (kRounds / 16))] = digest[19];
        }
    }
    c.EVP_DigestFinal_ex(ctx.get(), digest, &digestLen);
    // The key is the first four digest words, each taken low byte first.
    for (std::size_t w = 0; w < 4; ++w)
        for (std::size_t b = 0; b < 4; ++b) out.key[w * 4 + b] = digest[w * 4 + 3 - b];
    return out;
}

}  // namespace unrar::crypt
