// Keys derived within one archive session. Deriving costs a quarter of a million hash rounds, and
// the entries and headers of an archive mostly share one salt, so each salt is derived once. RAR
// 2.0's cipher has no salt but a costly set-up too, so its state before any data is kept as well.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "cipher20.h"
#include "kdf30.h"
#include "kdf50.h"
#include "secret.h"

namespace unrar::crypt {

class KeyCache {
public:
    KeyCache() = default;
    ~KeyCache();
    KeyCache(const KeyCache&) = delete;
    KeyCache& operator=(const KeyCache&) = delete;

    // salt: 8 bytes or null.
    const Rar30Key& rar30(std::string_view password, const std::uint8_t* salt);
    const Rar50Keys& rar50(std::string_view password, const std::uint8_t salt[16], unsigned lg2Count);
    const Rar20Cipher& rar20(std::string_view password);

private:
    struct Slot {
        Slot() = default;
        Slot(const Slot&) = default;
        Slot& operator=(const Slot&) = default;
        // Wiped wherever it lives, in the cache or as a probe on the stack.
        ~Slot() { wipeSecret(this, sizeof *this); }

        // The password enters the key as a digest, so the cache holds no copy of it.
        std::array<std::uint8_t, 32> passwordDigest{};
        std::array<std::uint8_t, 16> salt{};
        bool hasSalt = false;
        unsigned lg2Count = 0;  // 0 for RAR 3.x keys
        Rar30Key rar30;
        Rar50Keys rar50;
    };
    Slot* find(const Slot& probe);
    // The next slot holds the probe but is found only after commit(), once its keys are derived:
    // a derivation that fails leaves no slot with empty keys behind.
    Slot& claim(const Slot& probe);
    void commit();

    static constexpr std::size_t kSlots = 4;
    std::array<Slot, kSlots> slots_{};
    std::array<bool, kSlots> used_{};
    std::size_t next_ = 0;  // the slot to overwrite next
    std::array<std::uint8_t, 32> rar20Digest_{};
    std::optional<Rar20Cipher> rar20_;
};

}  // namespace unrar::crypt
