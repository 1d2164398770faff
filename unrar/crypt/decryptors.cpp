// The engine's decryptors: the ciphers of RAR 1.5 and 2.0, AES-128 of RAR 3.x and AES-256 of RAR 5.0.
#include "crypt/aes_cbc.h"
#include "crypt/cipher20.h"
#include "crypt/decrypting_input.h"
#include "crypt/key_cache.h"
#include "crypt/secret.h"
#include "decryptor.h"

namespace unrar {

namespace {

using crypt::AesCbcDecryptor;

#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// The KDF count RAR 5.0 may store at most; more would stall the session for minutes.
constexpr unsigned kMaxKdfLog2 = 24;
#else
// What a key costs is known; fuzzing keeps each input quick instead.
constexpr unsigned kMaxKdfLog2 = 15;
#endif

// Holds its own copy of the AES key and IV, so the source may be overwritten afterwards. key_ has
// room for 32 bytes, and keyBytes_ says how many are used.
class AesEntryDecryptor : public EntryDecryptor {
public:
    AesEntryDecryptor(const std::uint8_t* key, std::size_t keyBytes, const std::uint8_t* iv)
        : keyBytes_(keyBytes) {
        std::copy(key, key + keyBytes, key_.begin());
        std::copy(iv, iv + 16, iv_.begin());
    }
    ~AesEntryDecryptor() override { crypt::wipeSecret(key_.data(), key_.size()); }

    // Each call makes a new cipher from the stored key and IV, so every wrapped stream starts its
    // CBC chain afresh.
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
    // RAR 5 always uses a 32-byte key and the IV from the entry's parameters. The hash key is
    // copied so checksums can still be keyed after the cache slot is reused.
    Rar50EntryDecryptor(const crypt::Rar50Keys& keys, const CryptParams& params)
        : AesEntryDecryptor(keys.key.data(), 32, params.iv.data()), hashKey_(keys.hashKey), keyed_(params.keyedChecksums) {}
    ~Rar50EntryDecryptor() override { crypt::wipeSecret(hashKey_.data(), hashKey_.size()); }

    // When the archive keys its checksums, a plain CRC-32 computed over the data is turned into
    // the keyed form that the header stores. Otherwise the CRC passes through unchanged.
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
    // The Rar15Input gets its own copy of the cipher, so each stream starts from the password's
    // initial key state.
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
        // The cached cipher is copied for each stream, so decrypting one entry cannot advance
        // another entry's keys.
        return std::make_unique<crypt::BlockInput>(raw, std::make_unique<crypt::Rar20Cipher>(cipher_));
    }

private:
    crypt::Rar20Cipher cipher_;
};

// RAR 5: the keys for these parameters, or null with the reason: an iteration count out of range,
// or a password that the check value refuses (known before any data is read).
const crypt::Rar50Keys* rar50Keys(const CryptParams& params, std::string_view password, crypt::KeyCache& keys,
                                  Status& error) {
    // The count is checked before deriving, because one key costs at least 2^kdfLog2 HMAC rounds.
    if (params.kdfLog2 > kMaxKdfLog2) {
        error = Status(Fault::BadData, "key derivation count too large");
        return nullptr;
    }
    // k refers to a cache slot, so callers copy from it or use it at once.
    const auto& k = keys.rar50(password, params.salt.data(), params.kdfLog2);
    if (params.hasCheck && !crypt::passwordMatches(k, params.check.data())) {
        error = Status(Fault::WrongPassword, "wrong password");
        return nullptr;
    }
    return &k;
}

const crypt::Rar30Key& rar30Key(const CryptParams& params, std::string_view password, crypt::KeyCache& keys) {
    // Only an 8-byte salt is passed on; any other size derives the unsalted key.
    return keys.rar30(password, params.saltSize == 8 ? params.salt.data() : nullptr);
}

// Reads the session's password and key cache, so a header and an entry sharing a salt derive once.
class AesHeaderDecryptor : public HeaderDecryptor {
public:
    AesHeaderDecryptor(const crypt::Secret& password, crypt::KeyCache& keys) : password_(password), keys_(keys) {}

    Status decrypt(const CryptParams& params, std::uint8_t* data, std::size_t n) override {
        if (params.method == CryptMethod::Rar50) {
            Status error;
            const crypt::Rar50Keys* k = rar50Keys(params, password_.view(), keys_, error);
            if (!k) return error;
            // A fresh decryptor is made for each header. RAR 5 takes the IV from the header's
            // parameters, while RAR 3.x takes it from the key derivation.
            AesCbcDecryptor(k->key.data(), 32, params.iv.data()).decrypt(data, n);
            return {};
        }
        if (params.method != CryptMethod::Rar30) return Status(Fault::BadData, "unknown header cipher");
        const auto& k = rar30Key(params, password_.view(), keys_);
        AesCbcDecryptor(k.key.data(), 16, k.iv.data()).decrypt(data, n);
        return {};
    }

private:
    const crypt::Secret& password_;
    crypt::KeyCache& keys_;
};

}  // namespace

Status checkPassword(const CryptParams& params, std::string_view password, crypt::KeyCache& keys) {
    // Only RAR 5 with a stored check value can refuse a password before any data is read; every
    // other case passes.
    if (params.method != CryptMethod::Rar50 || !params.hasCheck) return {};
    Status error;
    return rar50Keys(params, password, keys, error) ? Status() : error;
}

std::unique_ptr<EntryDecryptor> makeEntryDecryptor(const CryptParams& params, std::string_view password,
                                                   crypt::KeyCache& keys, Status& error) {
    // The returned pointer tells whether this succeeded. error is preset to BadData and stays that
    // way even when a decryptor is returned.
    error = Status(Fault::BadData, "unknown cipher");
    switch (params.method) {
        case CryptMethod::Rar50: {
            const crypt::Rar50Keys* k = rar50Keys(params, password, keys, error);
            return k ? std::make_unique<Rar50EntryDecryptor>(*k, params) : nullptr;
        }
        case CryptMethod::Rar30: {
            const auto& k = rar30Key(params, password, keys);
            return std::make_unique<AesEntryDecryptor>(k.key.data(), 16, k.iv.data());
        }
        case CryptMethod::Rar15:
            return std::make_unique<Rar15EntryDecryptor>(password);
        case CryptMethod::Rar20:
            // The RAR 2.0 cipher comes from the cache, so its table shuffle runs once per
            // password.
            return std::make_unique<Rar20EntryDecryptor>(keys.rar20(password));
        // RAR 1.3 and unencrypted entries get no decryptor and keep the preset error.
        case CryptMethod::Rar13:
        case CryptMethod::None:
            break;
    }
    return nullptr;
}

std::unique_ptr<HeaderDecryptor> makeHeaderDecryptor(const crypt::Secret& password, crypt::KeyCache& keys) {
    // The header decryptor keeps references to the password and the cache, so both must outlive
    // it.
    return std::make_unique<AesHeaderDecryptor>(password, keys);
}

}  // namespace unrar
