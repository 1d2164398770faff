/*
 * Opens the volumes of a RAR archive and walks their headers. openVolume finds the signature and
 * reads the first header, and only then replaces the open volume. The volume's format, main
 * header, encryption parameters and next-header position all come from that read. nextBlock reads
 * at next_ and advances past it, absorbing main and encryption headers; readBlock picks the RAR
 * 1.5-4 or 5.0 reader and its decryption. The numbering scheme for later volume names is fixed by
 * openFirst.
 */
#include "volume_set.h"

#include <cstring>
#include <vector>

#include "os.h"
#include "rar4_blocks.h"
#include "rar5_blocks.h"
#include "volume_names.h"

namespace unrar {

namespace {

constexpr std::size_t kSfxSearch = 1 << 20;

}  // namespace

Status VolumeSet::openVolume(const std::string& path) {
    VolumeFile file;
    if (!file.open(path)) return Status(Fault::Open, "cannot open " + path, os::lastSystemError());
    // Reads 1 MiB plus 8 bytes, so an 8-byte signature that starts at the end of the scanned
    // megabyte is still read whole; a shorter file is read entirely.
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), kSfxSearch + 8)));
    head.resize(file.read(0, head.data(), head.size()));
    if (head.size() >= 4 && std::memcmp(head.data(), "RE~^", 4) == 0)
        return Status(Fault::UnknownFormat, "RAR 1.4 archive");

    Status firstError(Fault::BadArchive, "no RAR signature");
    // Tries every offset, and the first whose header reads well wins. firstError keeps the first
    // real failure, but an end-of-archive result never replaces the plain no-signature error.
    for (std::size_t off = 0; off + 7 <= head.size(); ++off) {
        if (head[off] != 'R' || std::memcmp(head.data() + off, kRar4Signature, 6) != 0) continue;
        Block b;
        Status rc;
        HeaderFormat format = HeaderFormat::Unknown;
        std::uint64_t start;
        if (head[off + 6] == 0x00) {
            format = HeaderFormat::Rar4;
            start = off + 7;
            rc = readRar4Block(file, start, nullptr, false, b);
            if (rc.ok() && b.kind != BlockKind::Main) rc = Status(Fault::BadArchive, "no main header");
        } else if (head[off + 6] == 0x01 && off + 8 <= head.size() && head[off + 7] == 0x00) {
            format = HeaderFormat::Rar5;
            start = off + 8;
            rc = readRar5Block(file, start, nullptr, nullptr, b);
            if (rc.ok() && b.kind != BlockKind::Main && b.kind != BlockKind::Encryption)
                rc = Status(Fault::BadArchive, "no main header");
        } else {
            // A later RAR format than this library knows.
            if (firstError == Fault::BadArchive && off == 0)
                firstError = Status(Fault::UnknownFormat, "RAR format later than 5.0");
            continue;
        }
        if (!rc.ok()) {
            if (firstError == Fault::BadArchive && rc.kind() != Fault::EndOfArchive) firstError = rc;
            continue;
        }
        // The new volume is taken over only here: every earlier return leaves file_ and the rest
        // of the state as they were.
        file_ = std::move(file);
        format_ = format;
        headerCrypt_.reset();
        // An encryption header hides the main header until a password is set. Leaving mainTaken_
        // false lets takeEncryptedMain read the main header later at next_.
        if (b.kind == BlockKind::Encryption) {
            headerCrypt_ = b.crypt;
            main_ = MainInfo{};
            mainTaken_ = false;
        } else {
            takeMain(b.main);
        }
        next_ = b.next;
        return {};
    }
    return firstError;
}

Status VolumeSet::nextBlock(Block& b) {
    for (;;) {
        const std::uint64_t at = next_;
        Status rc = readBlock(b);
        // Every RAR 5.0 volume closes with an end header; one that stops before it was cut.
        if (rc == Fault::EndOfArchive && format_ == HeaderFormat::Rar5)
            return Status(Fault::BadData, "volume ends before its end header").at("header", at);
        if (!rc.ok()) return rc;
        // Advances before checking the kind, so the loop moves on past each main or encryption
        // header it absorbs.
        moveTo(b.next);
        if (b.kind == BlockKind::Main) {
            takeMain(b.main);
        } else if (b.kind == BlockKind::Encryption) {
            // A volume has one, before all other headers; each further one would cost a key
            // derivation inside this one call, where the caller cannot stop it.
            if (headerCrypt_) return Status(Fault::BadData, "second encryption header").at("header", at);
            headerCrypt_ = b.crypt;
        } else {
            return {};
        }
    }
}

void VolumeSet::takeMain(const MainInfo& main) {
    main_ = main;
    mainTaken_ = true;
    // solid_ only ever turns on: once any volume reports a solid archive, it stays set for the
    // later volumes.
    if (main.solid) solid_ = true;
}

Status VolumeSet::takeEncryptedMain() {
    // Returns at once when the main header is already taken, or when there is no RAR 5.0
    // encryption header.
    if (mainTaken_ || !headerCrypt_) return {};
    Block b;
    Status rc = readBlock(b);
    if (!rc.ok()) return rc;
    if (b.kind != BlockKind::Main) return Status(Fault::BadData, "no main header").at("header", next_);
    takeMain(b.main);
    moveTo(b.next);
    return {};
}

bool VolumeSet::laterVolume() const {
    if (!main_.volume || main_.firstVolume) return false;
    // For example, name.r05 with the volume flag set and no first-volume flag gives name.rar as
    // its first name, which differs, so it counts as a later volume.
    return main_.laterVolume || firstVolumeName(name(), newNumbering_) != name();
}

Status VolumeSet::openFirstOfSet() {
    // The encrypted main header has to be read first, because laterVolume decides from main_.
    Status rc = takeEncryptedMain();
    if (rc.ok() && laterVolume()) {
        rc = openAsking(firstVolumeName(name(), newNumbering_));
        if (rc.ok()) rc = takeEncryptedMain();
    }
    if (!rc.ok() || !encryptedHeaders()) return rc;
    // The password is known to be right (or, for RAR 1.5-4, the header to be whole) only once a
    // header has been read with it.
    Block b;
    rc = readBlock(b);
    // readBlock leaves next_ in place. End of archive counts as success, because an archive with
    // nothing after its main header has no header to test the password or the header against.
    return rc == Fault::EndOfArchive ? Status() : rc;
}

Status VolumeSet::openFirst(const std::string& name) {
    // The set stays in this folder whatever the current directory becomes.
    const std::string fixed = os::absolutePath(name);
    std::string path = findCaseBlind(fixed);
    // Falls back to the fixed name when no case-blind match exists, so the open error names the
    // path that was asked for.
    Status rc = openVolume(path.empty() ? fixed : path);
    // Decided once, from the volume opened here; later volume names all follow it.
    if (rc.ok()) newNumbering_ = format_ == HeaderFormat::Rar5 || main_.newNumbering;
    return rc;
}

bool VolumeSet::nextExists() const {
    std::string want = nextVolumeName(name(), newNumbering_);
    return !want.empty() && !findCaseBlind(want).empty();
}

Status VolumeSet::openAsking(std::string want) {
    for (;;) {
        std::string found = findCaseBlind(want);
        if (!found.empty()) return openVolume(found);
        if (!prompt_ || !prompt_->askFor(want)) return Status(Fault::Open, "volume " + want + " missing");
        // A name the caller gave in its answer is the caller's: taken from its current directory now.
        want = os::absolutePath(want);
    }
}

Status VolumeSet::openNext() {
    std::string want = nextVolumeName(name(), newNumbering_);
    if (want.empty()) return Status(Fault::Open, "no name for the volume after " + name());
    Status rc = openAsking(want);
    if (!rc.ok()) return rc;
    if (prompt_ && !prompt_->opened(name())) return Status(Fault::Open, "volume " + name() + " refused");
    return {};
}

Status VolumeSet::readBlock(Block& block) {
    if (format_ == HeaderFormat::Rar4) {
        bool encrypted = main_.encryptedHeaders;
        return readRar4Block(file_, next_, encrypted ? headerDecryptor_.get() : nullptr, encrypted, block);
    }
    // A RAR 5.0 header is decrypted only once an encryption header was taken. The decryptor may
    // still be null when no password is set.
    const CryptParams* crypt = headerCrypt_ ? &*headerCrypt_ : nullptr;
    return readRar5Block(file_, next_, crypt ? headerDecryptor_.get() : nullptr, crypt, block);
}

}  // namespace unrar
