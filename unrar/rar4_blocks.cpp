/*
 * Parses one block of a RAR 1.5-4.x archive into a Block. readRar4Block clears the Block and hands
 * readBlock to readHeaderAt; readBlock reads the raw header, plain or decrypted with an 8-byte
 * salt, reads the seven fixed bytes and dispatches on the type byte. File and new-style sub-block
 * headers go through parseFile, which fills the Entry and may take in an embedded comment through
 * readComment and extended times through readExtTime. Every block but the marker and a large old
 * sub-block is then checked against the low 16 bits of a CRC32, and next points past the header
 * and its data.
 */
#include "rar4_blocks.h"

#include <vector>

#include "byte_reader.h"
#include "checksum.h"
#include "dos_time.h"
#include "header_bytes.h"
#include "entry_names.h"

namespace unrar {

namespace {

// Old sub-blocks whose data is larger than this (64 KiB) are not read back for their checksum.
constexpr std::uint64_t kMaxCheckedData = 1 << 16;

enum : std::uint8_t {
    kMarkHead = 0x72,
    kMainHead = 0x73,
    kFileHead = 0x74,
    kCommHead = 0x75,
    kOldSubHead = 0x77,
    kNewSubHead = 0x7A,
    kEndArcHead = 0x7B,
};

enum : std::uint16_t {
    kLongBlock = 0x8000,
    // file headers
    kSplitBefore = 0x0001,
    kSplitAfter = 0x0002,
    kPassword = 0x0004,
    kComment = 0x0008,
    kSolid = 0x0010,
    kDirectoryMask = 0x00E0,
    kLarge = 0x0100,
    kUnicode = 0x0200,
    kSalt = 0x0400,
    kExtTime = 0x1000,
    // main header
    kMainVolume = 0x0001,
    kMainComment = 0x0002,
    kMainSolid = 0x0008,
    kMainNewNumbering = 0x0010,
    kMainPassword = 0x0080,
    kMainFirstVolume = 0x0100,
    kMainEncryptVer = 0x0200,
    // end of archive
    kEndNextVolume = 0x0001,
};

bool readComment(ByteReader& r, InlineComment& c) {
    r.u16();  // its own header checksum; the comment's CRC below is what matters
    std::uint8_t type = r.u8();
    r.u16();
    std::uint16_t size = r.u16();
    // Anything but a comment block of at least 13 bytes is refused before c is touched.
    if (r.failed() || type != kCommHead || size < 13) return false;
    c.unpackedSize = r.u16();
    c.unpackVersion = r.u8();
    c.method = r.u8();
    c.crc16 = r.u16();
    // size counts the comment's whole block; its 13 bytes of header and fields leave size - 13
    // packed bytes, so a size of 20 gives 7.
    std::size_t packed = size - 13u;
    const std::uint8_t* p = r.bytes(packed);
    if (!p) return false;
    c.packed.assign(p, p + packed);
    // present is set only after the packed bytes were read whole.
    c.present = true;
    return true;
}

EntryTime readExtTime(ByteReader& r, int which, std::uint32_t fileDos, unsigned flags) {
    // The flags hold one nibble per time, highest first: which 0 (mtime) uses bits 12-15, 1
    // (ctime) bits 8-11, 2 (atime) bits 4-7. In the nibble, 8 means present, 4 adds a second, and
    // the low two bits count the fraction bytes that follow.
    unsigned f = (flags >> ((3 - which) * 4)) & 0xF;
    EntryTime t;
    // Without the present bit, mtime still comes from the header's DOS time, while ctime and atime
    // stay unset.
    if ((f & 8) == 0) return which == 0 ? dosTimeToEntryTime(fileDos) : t;
    // mtime reuses the header's DOS time; the others read their own four bytes.
    std::uint32_t dos = which == 0 ? fileDos : r.u32();
    t = dosTimeToEntryTime(dos);
    if (f & 4) t.seconds += 1;
    std::uint32_t rem = 0;
    // Fraction bytes come low byte first and each new one enters at the top, so one byte 0x12
    // gives 0x120000 and three bytes b0 b1 b2 give b2<<16 | b1<<8 | b0, counted in 100 ns units.
    for (unsigned i = 0; i < (f & 3); ++i) rem = (static_cast<std::uint32_t>(r.u8()) << 16) | (rem >> 8);
    // A fraction of a whole second or more (10^7 units) is dropped, leaving the nanoseconds the
    // DOS time gave.
    if (rem < 10000000) t.nanoseconds = rem * 100;
    return t;
}

// Below 15 gives Rar13, exactly 15 Rar15, 16 to 28 Rar20, and 29 or more Rar30.
CryptMethod cryptFor(int unpackVersion) {
    if (unpackVersion < 15) return CryptMethod::Rar13;
    if (unpackVersion == 15) return CryptMethod::Rar15;
    if (unpackVersion < 29) return CryptMethod::Rar20;
    return CryptMethod::Rar30;
}

// checkedSize: how much of the header its checksum covers (not an embedded comment).
void parseFile(ByteReader& r, std::uint8_t type, std::uint16_t flags, Block& b, std::size_t& checkedSize) {
    Entry& e = b.entry;
    e.format = HeaderFormat::Rar4;
    std::uint64_t pack = r.u32();
    std::uint64_t unp = r.u32();
    e.hostOs = r.u8();
    e.crc = r.u32();
    e.dosTime = r.u32();
    e.unpackVersion = r.u8();
    e.method = r.u8();
    std::uint16_t nameSize = r.u16();
    e.attributes = r.u32();
    // With kLarge the high halves of both sizes follow; the unpacked size counts as unknown only
    // when all 64 of its bits are ones.
    if (flags & kLarge) {
        std::uint64_t highPack = r.u32();
        std::uint64_t highUnp = r.u32();
        e.unpackedSizeUnknown = unp == 0xFFFFFFFFu && highUnp == 0xFFFFFFFFu;
        pack |= highPack << 32;
        unp |= highUnp << 32;
    }
    e.packSize = pack;
    e.unpackedSize = unp;
    const std::uint8_t* name = r.bytes(nameSize);
    if (!name) return;
    // Names from DOS, OS/2 and Win32 hosts are converted as OEM text, unless a file header's
    // Unicode name field is used.
    bool oemHost = e.hostOs == kHostMsDos || e.hostOs == kHostOs2 || e.hostOs == kHostWin32;
    std::string text;
    if (type == kFileHead && (flags & kUnicode))
        text = decodeUnicodeNameField(name, nameSize);
    else
        text = legacyNameToUtf8(std::string_view(reinterpret_cast<const char*>(name), nameSize), oemHost);
    // Backslashes become slashes so every name has one separator.
    for (char& c : text)
        if (c == '\\') c = '/';
    e.name = std::move(text);
    // The comment is read on a copy of the reader, so a malformed one leaves r where it was. When
    // it is taken, the header checksum covers only what precedes it: 7 fixed bytes plus its offset
    // in fr, so a comment at offset 40 gives a checked size of 47.
    if (type == kFileHead && (flags & kComment) && r.remaining() >= 13) {
        ByteReader probe = r;
        std::size_t at = r.position();
        if (readComment(probe, e.comment)) {
            r = probe;
            checkedSize = 7 + at;
        }
    }
    if (flags & kSalt) {
        const std::uint8_t* salt = r.bytes(8);
        if (salt) {
            std::copy(salt, salt + 8, e.crypt.salt.begin());
            e.crypt.saltSize = 8;
        }
    }
    // Extended times need at least their two flag bytes; otherwise mtime alone comes from the DOS
    // time.
    if ((flags & kExtTime) && type == kFileHead && r.remaining() >= 2) {
        unsigned tf = r.u16();
        e.mtime = readExtTime(r, 0, e.dosTime, tf);
        e.ctime = readExtTime(r, 1, e.dosTime, tf);
        e.atime = readExtTime(r, 2, e.dosTime, tf);
    } else {
        e.mtime = dosTimeToEntryTime(e.dosTime);
    }
    e.splitBefore = flags & kSplitBefore;
    e.splitAfter = flags & kSplitAfter;
    e.encrypted = flags & kPassword;
    e.solid = flags & kSolid;
    // All three dictionary bits set mark a directory. Otherwise the attributes decide, by the Unix
    // directory type or, for OEM hosts, by attribute bit 0x10. Service headers are never
    // directories.
    bool dictDir = (flags & kDirectoryMask) == kDirectoryMask;
    bool attrDir = e.unixMode() ? (e.attributes & 0xF000) == 0x4000 : (oemHost && (e.attributes & 0x10));
    e.directory = type == kFileHead && (dictDir || attrDir);
    // 64 KiB is shifted by the dictionary bits' value: flags 0x20 give 128 KiB, and 0xC0 give 4
    // MiB.
    e.dictionarySize = dictDir ? 0 : (std::uint64_t{64} << 10) << ((flags & kDirectoryMask) >> 5);
    e.hasCrc = !e.directory;
    if (e.encrypted) e.crypt.method = cryptFor(e.unpackVersion);
    // A Unix symlink keeps its target as the entry's data.
    if (e.unixMode() && (e.attributes & 0xF000) == 0xA000) e.link = LinkKind::UnixSymlink;
    b.dataSize = pack;
}

Status readBlock(const VolumeFile& file, std::uint64_t pos, HeaderDecryptor* decryptor, bool encryptedHeaders,
                 Block& b) {
    // The size field is bytes 5 and 6; no header is shorter than its seven fixed bytes.
    auto sizeOf = [](const std::uint8_t* p, std::size_t) -> std::size_t {
        std::size_t size = p[5] | (p[6] << 8);
        return size < 7 ? 0 : size;
    };
    HeaderBytes read;
    Status rc;
    // Encrypted headers use the RAR 3.x cipher, with the 8-byte salt before each header read into
    // params.salt.
    if (encryptedHeaders) {
        if (!decryptor) return Status(Fault::BadData, "encrypted header and no password");
        CryptParams params;
        params.method = CryptMethod::Rar30;
        params.saltSize = 8;
        rc = readEncryptedHeader(file, pos, params.salt.data(), 8, params, *decryptor, sizeOf, read);
    } else {
        // Plain headers need their seven fixed bytes before sizeOf can read the size.
        rc = readPlainHeader(file, pos, 7, sizeOf, read);
    }
    if (!rc.ok()) return rc;
    const std::vector<std::uint8_t>& head = read.bytes;
    const std::uint64_t headerEnd = read.end;

    ByteReader r(head.data(), head.size());
    std::uint16_t crc = r.u16();
    std::uint8_t type = r.u8();
    std::uint16_t flags = r.u16();
    r.u16();
    std::uint64_t addSize = 0;
    // A long block adds a 32-bit data size. Below, file headers replace it with their packed size,
    // and main and end blocks with 0.
    if (flags & kLongBlock) addSize = r.u32();
    // The checksum covers the whole header unless an embedded comment shortens it.
    std::size_t checkedSize = head.size();
    b.dataPosition = headerEnd;

    switch (type) {
        case kMainHead: {
            b.kind = BlockKind::Main;
            MainInfo& m = b.main;
            r.u16();
            r.u32();
            if (flags & kMainEncryptVer) r.u8();
            m.volume = flags & kMainVolume;
            m.solid = flags & kMainSolid;
            m.newNumbering = flags & kMainNewNumbering;
            m.encryptedHeaders = flags & kMainPassword;
            // Only a volume can be the first volume.
            m.firstVolume = m.volume && (flags & kMainFirstVolume);
            if ((flags & kMainComment) && r.remaining() >= 13) {
                // r counts from the header's first byte, so its position is the checked size; if
                // the comment cannot be read, the whole header is checked again.
                checkedSize = r.position();
                if (!readComment(r, m.comment)) checkedSize = head.size();
            }
            addSize = 0;
            break;
        }
        case kFileHead:
        case kNewSubHead: {
            // fr starts after the seven fixed bytes, so positions inside parseFile are offsets
            // past them.
            ByteReader fr(head.data() + 7, head.size() - 7);
            b.kind = type == kFileHead ? BlockKind::File : BlockKind::Service;
            parseFile(fr, type, flags, b, checkedSize);
            if (fr.failed()) return Status(Fault::BadData, "file header cut short");
            // The block's data is exactly the packed file data, whatever the long-block field
            // said.
            addSize = b.dataSize;
            break;
        }
        case kEndArcHead:
            b.kind = BlockKind::End;
            b.moreVolumes = flags & kEndNextVolume;
            addSize = 0;
            break;
        default:
            b.kind = BlockKind::Other;
            break;
    }
    if (r.failed()) return Status(Fault::BadData, "header cut short");
    // The CRC32 runs from just after the stored checksum to checkedSize, and only its low 16 bits
    // are compared.
    std::uint32_t computed = crc32(0, head.data() + 2, checkedSize - 2);
    // The marker block is never checked.
    bool checked = type != kMarkHead;
    if (type == kOldSubHead) {
        // Old sub-blocks checksum their data as well; only small ones are worth reading twice.
        checked = addSize <= kMaxCheckedData;
        std::vector<std::uint8_t> data(checked ? static_cast<std::size_t>(addSize) : 0);
        if (checked && file.read(headerEnd, data.data(), data.size()) != data.size())
            return Status(Fault::BadData, "sub-block cut short");
        computed = crc32(computed, data.data(), data.size());
    }
    if (checked && (computed & 0xFFFF) != crc)
        return Status(Fault::BadData, encryptedHeaders ? "header checksum mismatch (or wrong password)" : "header checksum mismatch");
    b.dataSize = addSize;
    b.next = headerEnd + addSize;
    // A data size that wraps the 64-bit position is refused.
    if (b.next < headerEnd) return Status(Fault::BadData, "impossible data size");
    return {};
}

}  // namespace

Status readRar4Block(const VolumeFile& file, std::uint64_t pos, HeaderDecryptor* decryptor, bool encryptedHeaders,
                     Block& b) {
    // Resetting b keeps fields of an earlier block from showing through in this one.
    b = Block{};
    return readHeaderAt(file, pos, [&] { return readBlock(file, pos, decryptor, encryptedHeaders, b); });
}

}  // namespace unrar
