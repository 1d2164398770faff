#include "volume_set.h"

#include <array>
#include <cstring>
#include <vector>

#include "rar4_blocks.h"
#include "rar5_blocks.h"
#include "volume_names.h"

namespace unrar {

namespace {

constexpr std::size_t kSfxSearch = 1 << 20;

}  // namespace

int VolumeSet::openVolume(const std::string& path) {
    VolumeFile file;
    if (!file.open(path)) return ERAR_EOPEN;
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), kSfxSearch + 8)));
    head.resize(file.read(0, head.data(), head.size()));
    if (head.size() >= 4 && std::memcmp(head.data(), "RE~^", 4) == 0) return ERAR_UNKNOWN_FORMAT;

    int firstError = ERAR_BAD_ARCHIVE;
    for (std::size_t off = 0; off + 7 <= head.size(); ++off) {
        if (head[off] != 'R' || std::memcmp(head.data() + off, kRar4Signature, 6) != 0) continue;
        Block b;
        int rc;
        int format;
        std::uint64_t start;
        if (head[off + 6] == 0x00) {
            format = 4;
            start = off + 7;
            rc = readRar4Block(file, start, nullptr, false, b);
            if (rc == ERAR_SUCCESS && b.kind != BlockKind::Main) rc = ERAR_BAD_ARCHIVE;
        } else if (head[off + 6] == 0x01 && off + 8 <= head.size() && head[off + 7] == 0x00) {
            format = 5;
            start = off + 8;
            rc = readRar5Block(file, start, nullptr, nullptr, b);
            if (rc == ERAR_SUCCESS && b.kind != BlockKind::Main && b.kind != BlockKind::Encryption)
                rc = ERAR_BAD_ARCHIVE;
        } else {
            // A later RAR format than this library knows.
            if (firstError == ERAR_BAD_ARCHIVE && off == 0) firstError = ERAR_UNKNOWN_FORMAT;
            continue;
        }
        if (rc != ERAR_SUCCESS) {
            if (firstError == ERAR_BAD_ARCHIVE) firstError = rc == ERAR_END_ARCHIVE ? ERAR_BAD_ARCHIVE : rc;
            continue;
        }
        file_ = std::move(file);
        format_ = format;
        headerCrypt_.reset();
        if (b.kind == BlockKind::Encryption) {
            headerCrypt_ = b.crypt;
            main_ = MainInfo{};
            mainTaken_ = false;
        } else {
            takeMain(b.main);
        }
        next_ = b.next;
        return ERAR_SUCCESS;
    }
    return firstError;
}

int VolumeSet::nextBlock(Block& b) {
    for (;;) {
        int rc = readBlock(b);
        // Every RAR 5.0 volume closes with an end header; one that stops before it was cut.
        if (rc == ERAR_END_ARCHIVE && format_ == 5) return ERAR_BAD_DATA;
        if (rc != ERAR_SUCCESS) return rc;
        moveTo(b.next);
        if (b.kind == BlockKind::Main) {
            takeMain(b.main);
        } else if (b.kind == BlockKind::Encryption) {
            // A volume has one, before all other headers; each further one would cost a key
            // derivation inside this one call, where the caller cannot stop it.
            if (headerCrypt_) return ERAR_BAD_DATA;
            headerCrypt_ = b.crypt;
        } else {
            return ERAR_SUCCESS;
        }
    }
}

void VolumeSet::takeMain(const MainInfo& main) {
    main_ = main;
    mainTaken_ = true;
    if (main.solid) solid_ = true;
}

int VolumeSet::takeEncryptedMain() {
    if (mainTaken_ || !headerCrypt_) return ERAR_SUCCESS;
    Block b;
    int rc = readBlock(b);
    if (rc != ERAR_SUCCESS) return rc;
    if (b.kind != BlockKind::Main) return ERAR_BAD_DATA;
    takeMain(b.main);
    moveTo(b.next);
    return ERAR_SUCCESS;
}

bool VolumeSet::laterVolume() const {
    if (!main_.volume || main_.firstVolume) return false;
    return main_.laterVolume || firstVolumeName(name(), newNumbering_) != name();
}

int VolumeSet::openFirstOfSet() {
    int rc = takeEncryptedMain();
    if (rc == ERAR_SUCCESS && laterVolume()) {
        rc = openAsking(firstVolumeName(name(), newNumbering_));
        if (rc == ERAR_SUCCESS) rc = takeEncryptedMain();
    }
    if (rc != ERAR_SUCCESS || !encryptedHeaders()) return rc;
    // The password is known to be right (or, for RAR 1.5-4, the header to be whole) only once a
    // header has been read with it.
    Block b;
    rc = readBlock(b);
    return rc == ERAR_END_ARCHIVE ? ERAR_SUCCESS : rc;
}

int VolumeSet::openFirst(const std::string& name) {
    std::string path = findCaseBlind(name);
    int rc = openVolume(path.empty() ? name : path);
    if (rc == ERAR_SUCCESS) newNumbering_ = format_ == 5 || main_.newNumbering;
    return rc;
}

bool VolumeSet::nextExists() const {
    std::string want = nextVolumeName(name(), newNumbering_);
    return !want.empty() && !findCaseBlind(want).empty();
}

int VolumeSet::openAsking(std::string want) {
    std::array<char, 4096> buf{};
    for (;;) {
        std::string found = findCaseBlind(want);
        if (!found.empty()) return openVolume(found);
        if (!changeVol_) return ERAR_EOPEN;
        std::memset(buf.data(), 0, buf.size());
        std::memcpy(buf.data(), want.data(), std::min(want.size(), buf.size() - 1));
        int answer = changeVol_(buf.data(), RAR_VOL_ASK);
        if (answer <= 0) return ERAR_EOPEN;
        buf.back() = '\0';
        // The callback may name the volume anew.
        if (buf[0] != '\0') want = buf.data();
    }
}

int VolumeSet::openNext() {
    std::string want = nextVolumeName(name(), newNumbering_);
    if (want.empty()) return ERAR_EOPEN;
    int rc = openAsking(want);
    if (rc != ERAR_SUCCESS) return rc;
    if (changeVol_) {
        std::array<char, 4096> buf{};
        std::memcpy(buf.data(), name().data(), std::min(name().size(), buf.size() - 1));
        if (changeVol_(buf.data(), RAR_VOL_NOTIFY) < 0) return ERAR_EOPEN;
    }
    return ERAR_SUCCESS;
}

int VolumeSet::readBlock(Block& block) {
    if (format_ == 4) {
        bool encrypted = main_.encryptedHeaders;
        return readRar4Block(file_, next_, encrypted ? headerDecryptor_.get() : nullptr, encrypted, block);
    }
    const CryptParams* crypt = headerCrypt_ ? &*headerCrypt_ : nullptr;
    return readRar5Block(file_, next_, crypt ? headerDecryptor_.get() : nullptr, crypt, block);
}

}  // namespace unrar
