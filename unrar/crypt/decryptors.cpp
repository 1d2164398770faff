// The engine's decryptors: the ciphers of RAR 1.5 and 2.0, AES-128 of RAR 3.x and AES-256 of RAR 5.0.
#include <openssl/crypto.h>

#include "crypt/aes_cbc.h"
#include "crypt/cipher20.h"
#include "crypt/decrypting_input.h"
#include "crypt/key_cache.h"
#include "decryptor.h"

namespace unrar {

namespace {

using crypt::AesCbcDecryptor;

// The KDF count RAR 5.0 may store at most; more would stall the session for minutes.
constexpr unsigned kMaxKdfLog2 = 24;

class AesEntryDecryptor : public EntryDecryptor {
public:
    AesEntryDecryptor(const std::uint8_t* key, std::size_t keyBytes, const std::uint8_t* iv)
        : keyBytes_(keyBytes) {
        std::copy(key, key + keyBytes, key_.begin());
        std::copy(iv, iv + 16, iv_.begin());
    }
    ~AesEntryDecryptor() override { OPENSSL_cleanse(key_.data(), key_.size()); }

    std::unique_ptr<PackedInput> wrap(PackedInput& raw) override {
        return std::make_unique<crypt::BlockInput>(raw, std::make_unique<AesCbcDecryptor>(key_.data(), keyBytes_, iv_.data()));
    }

private:
    std::array<std::uint8_t, 32> key_{};
    std::size_t keyBytes_;
    std::array<std::uint8_t, 16> iv_{};
};

class Rar50EntryDecryptor : public AesEntryDecryptor {
public:
    Rar50EntryDecryptor(const crypt::Rar50Keys& keys, const CryptParams& params)
        : AesEntryDecryptor(keys.key.data(), 32, params.iv.data()), hashKey_(keys.hashKey), keyed_(params.keyedChecksums) {}
    ~Rar50EntryDecryptor() override { OPENSSL_cleanse(hashKey_.data(), hashKey_.size()); }

    std::uint32_t storedCrc32(std::uint32_t crc) const override {
        return keyed_ ? crypt::keyedCrc32(crc, hashKey_) : crc;
    }
    std::array<std::uint8_t, 32> storedHash(const std::array<std::uint8_t, 32>& hash) const override {
        return keyed_ ? crypt::keyedBlake2(hash.data(), hashKey_) : hash;
    }

private:
    std::array<std::uint8_t, 32> hashKey_;
    bool keyed_;
};

class Rar15EntryDecryptor : public EntryDecryptor {
public:
    explicit Rar15EntryDecryptor(std::string_view password) : cipher_(password) {}
    std::unique_ptr<PackedInput> wrap(PackedInput& raw) override {
        return std::make_unique<crypt::Rar15Input>(raw, cipher_);
    }

private:
    crypt::Rar15Cipher cipher_;
};

class Rar20EntryDecryptor : public EntryDecryptor {
public:
    explicit Rar20EntryDecryptor(const crypt::Rar20Cipher& cipher) : cipher_(cipher) {}
    std::unique_ptr<PackedInput> wrap(PackedInput& raw) override {
        return std::make_unique<crypt::BlockInput>(raw, std::make_unique<crypt::Rar20Cipher>(cipher_));
    }

private:
    crypt::Rar20Cipher cipher_;
};

class AesHeaderDecryptor : public HeaderDecryptor {
public:
    explicit AesHeaderDecryptor(std::string_view password) : password_(password) {}
    ~AesHeaderDecryptor() override { OPENSSL_cleanse(password_.data(), password_.size()); }

    bool decrypt(const CryptParams& params, std::uint8_t* data, std::size_t n) override {
        if (params.method == CryptMethod::Rar50) {
            if (params.kdfLog2 > kMaxKdfLog2) return false;
            const auto& keys = keys_.rar50(password_, params.salt.data(), params.kdfLog2);
            if (params.hasCheck && !crypt::passwordMatches(keys, params.check.data())) return false;
            AesCbcDecryptor(keys.key.data(), 32, params.iv.data()).decrypt(data, n);
            return true;
        }
        if (params.method != CryptMethod::Rar30) return false;
        const auto& key = keys_.rar30(password_, params.saltSize == 8 ? params.salt.data() : nullptr);
        AesCbcDecryptor(key.key.data(), 16, key.iv.data()).decrypt(data, n);
        return true;
    }

private:
    std::string password_;
    crypt::KeyCache keys_;
};

}  // namespace

std::unique_ptr<EntryDecryptor> makeEntryDecryptor(const CryptParams& params, std::string_view password,
                                                   crypt::KeyCache& keys) {
    switch (params.method) {
        case CryptMethod::Rar50: {
            if (params.kdfLog2 > kMaxKdfLog2) return nullptr;
            const auto& k = keys.rar50(password, params.salt.data(), params.kdfLog2);
            // A wrong password is known here, before any data is unpacked.
            if (params.hasCheck && !crypt::passwordMatches(k, params.check.data())) return nullptr;
            return std::make_unique<Rar50EntryDecryptor>(k, params);
        }
        case CryptMethod::Rar30: {
            const auto& k = keys.rar30(password, params.saltSize == 8 ? params.salt.data() : nullptr);
            return std::make_unique<AesEntryDecryptor>(k.key.data(), 16, k.iv.data());
        }
        case CryptMethod::Rar15:
            return std::make_unique<Rar15EntryDecryptor>(password);
        case CryptMethod::Rar20:
            return std::make_unique<Rar20EntryDecryptor>(keys.rar20(password));
        case CryptMethod::Rar13:
        case CryptMethod::None:
            break;
    }
    return nullptr;
}

std::unique_ptr<HeaderDecryptor> makeHeaderDecryptor(std::string_view password) {
    return std::make_unique<AesHeaderDecryptor>(password);
}

}  // namespace unrar
