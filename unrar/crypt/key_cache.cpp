/*
 * Caches derived keys in a fixed ring of slots. A slot matches on the SHA-256 of the password, the
 * salt, whether a salt exists, and the iteration count, so repeated requests derive once. claim
 * overwrites the next slot and marks it unused, the derivation fills it, and commit marks it used
 * and advances the ring. A derivation that throws therefore leaves no slot that can match. The RAR
 * 2.0 cipher is cached separately, one password at a time.
 */
#include "key_cache.h"

#include <algorithm>

#include "libcrypto.h"
#include "secret.h"

namespace unrar::crypt {

namespace {

std::array<std::uint8_t, 32> digestOf(std::string_view password) {
    std::array<std::uint8_t, 32> d{};
    unsigned int len = 0;
    const LibCrypto& c = libcrypto();
    c.EVP_Digest(password.data(), password.size(), d.data(), &len, c.EVP_sha256(), nullptr);
    return d;
}

}  // namespace

KeyCache::~KeyCache() { wipeSecret(rar20Digest_.data(), rar20Digest_.size()); }

KeyCache::Slot* KeyCache::find(const Slot& probe) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        Slot& s = slots_[i];
        if (used_[i] && s.passwordDigest == probe.passwordDigest && s.salt == probe.salt && s.hasSalt == probe.hasSalt &&
            s.lg2Count == probe.lg2Count)
            return &s;
    }
    return nullptr;
}

KeyCache::Slot& KeyCache::claim(const Slot& probe) {
    used_[next_] = false;
    Slot& s = slots_[next_];
    s = probe;
    return s;
}

void KeyCache::commit() {
    used_[next_] = true;
    next_ = (next_ + 1) % kSlots;
}

const Rar30Key& KeyCache::rar30(std::string_view password, const std::uint8_t* salt) {
    Slot probe;
    probe.passwordDigest = digestOf(password);
    probe.hasSalt = salt != nullptr;
    if (salt) std::copy(salt, salt + 8, probe.salt.begin());
    // The returned reference points into a slot and stays valid until that slot is claimed again,
    // kSlots derivations later.
    if (Slot* s = find(probe)) return s->rar30;
    Slot& s = claim(probe);
    s.rar30 = deriveRar30Key(password, salt);
    commit();
    return s.rar30;
}

const Rar50Keys& KeyCache::rar50(std::string_view password, const std::uint8_t salt[16], unsigned lg2Count) {
    Slot probe;
    probe.passwordDigest = digestOf(password);
    probe.hasSalt = true;
    probe.lg2Count = lg2Count;
    std::copy(salt, salt + 16, probe.salt.begin());
    if (Slot* s = find(probe)) return s->rar50;
    Slot& s = claim(probe);
    s.rar50 = deriveRar50Keys(password, salt, lg2Count);
    commit();
    return s.rar50;
}

const Rar20Cipher& KeyCache::rar20(std::string_view password) {
    auto digest = digestOf(password);
    // A different password rebuilds the cipher in place, replacing the previous one.
    if (!rar20_ || digest != rar20Digest_) {
        rar20_.emplace(password);
        rar20Digest_ = digest;
    }
    return *rar20_;
}

}  // namespace unrar::crypt
