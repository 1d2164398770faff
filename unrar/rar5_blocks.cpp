/*
 * Parses one block of a RAR 5.0 archive into a Block. readRar5Block clears the Block and hands
 * readBlock to readHeaderAt. readBlock reads the header, plain or decrypted with the archive's
 * encryption parameters and a 16-byte IV, checks its CRC32, and splits it into common fields, a
 * type-specific body and a trailing extra area. File and service headers fill an Entry in
 * parseFile; parseExtra then walks the extra records, and dropImpossibleEncryption clears
 * encryption the packed size cannot hold. The block's data follows its header, and next points
 * past it.
 */
#include "rar5_blocks.h"

#include <algorithm>
#include <vector>

#include "byte_reader.h"
#include "checksum.h"
#include "dos_time.h"
#include "header_bytes.h"
#include "entry_names.h"

namespace unrar {

namespace {

// Larger headers are not made by any RAR version; refusing them bounds memory.
constexpr std::uint64_t kMaxHeaderSize = 2u << 20;

enum : std::uint64_t {
    kTypeMain = 1,
    kTypeFile = 2,
    kTypeService = 3,
    kTypeEncryption = 4,
    kTypeEnd = 5,
};

// A record cut short is left out whole: its missing bytes are not times of zero (1601).
void parseTimeRecord(ByteReader& r, Entry& e) {
    // Bit 1 chooses 32-bit Unix seconds over 64-bit Windows file times; bits 2, 4 and 8 mark
    // mtime, ctime and atime as present, in that order.
    std::uint64_t flags = r.vint();
    bool unixTime = flags & 1;
    EntryTime times[3] = {e.mtime, e.ctime, e.atime};
    const std::uint64_t bits[3] = {2, 4, 8};
    for (int i = 0; i < 3; ++i) {
        if ((flags & bits[i]) == 0) continue;
        if (unixTime) {
            times[i] = EntryTime{true, static_cast<std::int64_t>(r.u32()), 0};
        } else {
            times[i] = fileTimeToEntryTime(r.u64());
        }
    }
    // With bit 0x10, nanoseconds follow all the seconds, one 32-bit value per present time in the
    // same order; only the low 30 bits count, and a value of a second or more is ignored.
    if (unixTime && (flags & 0x10)) {
        for (int i = 0; i < 3; ++i)
            if (flags & bits[i]) {
                std::uint32_t ns = r.u32() & 0x3FFFFFFF;
                if (ns < 1000000000) times[i].nanoseconds = ns;
            }
    }
    if (r.failed()) return;
    e.mtime = times[0];
    e.ctime = times[1];
    e.atime = times[2];
}

void parseExtra(ByteReader& area, Entry& e) {
    // Each record is its size as a vint, then that many bytes; a zero or overlong size ends the
    // walk, so later records are not read.
    while (area.remaining() > 0 && !area.failed()) {
        std::uint64_t size = area.vint();
        if (area.failed() || size == 0 || size > area.remaining()) return;
        const std::uint8_t* rec = area.bytes(static_cast<std::size_t>(size));
        // Each record gets its own reader, so a short field in one cannot spill into the next.
        ByteReader r(rec, static_cast<std::size_t>(size));
        std::uint64_t type = r.vint();
        switch (type) {
            case 1: {  // encryption
                r.vint();
                // The record's version is skipped; flag bit 1 means a 12-byte password check
                // follows, and bit 2 marks keyed checksums.
                std::uint64_t flags = r.vint();
                e.crypt.method = CryptMethod::Rar50;
                e.crypt.kdfLog2 = r.u8();
                if (const std::uint8_t* p = r.bytes(16)) std::copy(p, p + 16, e.crypt.salt.begin());
                e.crypt.saltSize = 16;
                if (const std::uint8_t* p = r.bytes(16)) std::copy(p, p + 16, e.crypt.iv.begin());
                if (flags & 1) {
                    if (const std::uint8_t* p = r.bytes(12)) std::copy(p, p + 12, e.crypt.check.begin());
                    // hasCheck is set only if every read of the record so far succeeded.
                    e.crypt.hasCheck = !r.failed();
                }
                e.crypt.keyedChecksums = flags & 2;
                e.encrypted = true;
                break;
            }
            case 2:  // hash
                // Only hash type 0 with its 32 bytes is kept.
                if (r.vint() == 0) {
                    if (const std::uint8_t* p = r.bytes(32)) {
                        std::copy(p, p + 32, e.hash.begin());
                        e.hasHash = true;
                    }
                }
                break;
            case 3:
                parseTimeRecord(r, e);
                break;
            case 5: {  // redirection
                std::uint64_t kind = r.vint();
                // Kind, then unused flags, then the target's length; a length past the record
                // leaves the entry without a link.
                r.vint();
                std::uint64_t len = r.vint();
                if (r.failed() || len > r.remaining()) break;
                e.linkTarget = r.text(static_cast<std::size_t>(len));
                // An unknown kind keeps the target text but leaves link unset.
                switch (kind) {
                    case 1: e.link = LinkKind::UnixSymlink; break;
                    case 2: e.link = LinkKind::WindowsSymlink; break;
                    case 3: e.link = LinkKind::Junction; break;
                    case 4: e.link = LinkKind::HardLink; break;
                    case 5: e.link = LinkKind::FileCopy; break;
                    default: break;
                }
                break;
            }
            case 4:  // version: the name shows it as RAR 1.5-4 names do
                r.vint();
                // A version of 3 turns "a.txt" into "a.txt;3", while 0 leaves the name as it is.
                if (std::uint64_t version = r.vint(); !r.failed() && version > 0)
                    e.name += ";" + std::to_string(version);
                break;
            default:  // owner, service data and records of later versions
                break;
        }
    }
}

bool parseFile(ByteReader& r, Entry& e) {
    e.format = HeaderFormat::Rar5;
    // File flags: 1 directory, 2 a 32-bit Unix mtime follows, 4 a CRC32 follows, 8 unpacked size
    // unknown.
    std::uint64_t fileFlags = r.vint();
    e.unpackedSize = r.vint();
    e.attributes = static_cast<std::uint32_t>(r.vint());
    if (fileFlags & 2) e.mtime = EntryTime{true, static_cast<std::int64_t>(r.u32()), 0};
    if (fileFlags & 4) {
        e.crc = r.u32();
        e.hasCrc = true;
    }
    std::uint64_t info = r.vint();
    std::uint64_t host = r.vint();
    std::uint64_t nameLen = r.vint();
    // The name must fit in what remains, or the header is refused.
    if (r.failed() || nameLen > r.remaining()) return false;
    std::string name = r.text(static_cast<std::size_t>(nameLen));
    e.name = legacyNameToUtf8(name, false);
    e.directory = fileFlags & 1;
    e.unpackedSizeUnknown = fileFlags & 8;
    // Host 0 maps to Win32 and 1 to Unix; any other value is stored as host + 100.
    e.hostOs = host == 0 ? kHostWin32 : host == 1 ? kHostUnix : static_cast<unsigned>(host + 100);
    // Compression info: the low 6 bits give the algorithm, 0x40 solid, and bits 7-9 the method,
    // added to 0x30.
    unsigned algo = static_cast<unsigned>(info & 0x3F);
    e.solid = info & 0x40;
    e.method = 0x30 + static_cast<int>((info >> 7) & 7);
    e.unpackVersion = algo == 0 ? 50 : algo == 1 ? 70 : 0;
    // Dictionary bits start at bit 10, four of them for algorithm 0 and five for algorithm 1; 128
    // KiB is shifted by them, so 3 gives 1 MiB.
    unsigned dictBits = static_cast<unsigned>((info >> 10) & (algo == 0 ? 0x0F : 0x1F));
    e.dictionarySize = (std::uint64_t{128} << 10) << dictBits;
    // Algorithm 1 adds bits 15-19 thirty-seconds of that size: 1 MiB with 8 gives 1 MiB + 256 KiB.
    if (algo == 1) e.dictionarySize += e.dictionarySize / 32 * ((info >> 15) & 0x1F);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // AddressSanitizer pays for a huge window in full when it is freed; fuzzing keeps inputs quick.
    e.dictionarySize = std::min<std::uint64_t>(e.dictionarySize, 64u << 20);
#endif
    return !r.failed();
}

// AES output comes in whole 16-byte blocks, so a whole entry whose packed size is not a multiple of
// 16 holds no encrypted data, whatever its encryption record says. Its plain checksum then tells
// whether it reads right; a keyed one could not, so such an entry stays encrypted.
void dropImpossibleEncryption(Entry& e) {
    // A packed size of 100 leaves 4 over 16 and clears encryption. Split parts are left alone,
    // since their size is only part of the whole.
    if (e.encrypted && !e.crypt.keyedChecksums && !e.splitBefore && !e.splitAfter && e.packSize % 16 != 0) {
        e.encrypted = false;
        e.crypt = CryptParams{};
    }
}

Status readBlock(const VolumeFile& file, std::uint64_t pos, HeaderDecryptor* decryptor, const CryptParams* encryption,
                 Block& b) {
    // After the 4-byte CRC, the size of the rest as a vint.
    auto sizeOf = [](const std::uint8_t* p, std::size_t n) -> std::size_t {
        ByteReader r(p + 4, n - 4);
        std::uint64_t size = r.vint();
        if (r.failed() || size == 0 || size > kMaxHeaderSize) return 0;
        // A size of 30 stored in one byte gives 4 + 1 + 30 = 35 bytes; 0 or more than
        // kMaxHeaderSize gives 0.
        return 4 + r.position() + static_cast<std::size_t>(size);
    };
    HeaderBytes read;
    Status rc;
    if (encryption) {
        // Encrypted headers use the archive's encryption parameters, with each header's 16-byte IV
        // read into the copy's iv.
        if (!decryptor) return Status(Fault::BadData, "encrypted header and no password");
        CryptParams params = *encryption;
        rc = readEncryptedHeader(file, pos, params.iv.data(), 16, params, *decryptor, sizeOf, read);
    } else {
        // Six bytes are asked for first: the CRC and the start of the size vint.
        rc = readPlainHeader(file, pos, 6, sizeOf, read);
    }
    if (!rc.ok()) return rc;
    const std::vector<std::uint8_t>& head = read.bytes;
    const std::uint64_t headerEnd = read.end;

    ByteReader r(head.data(), head.size());
    std::uint32_t crc = r.u32();
    // The CRC32 covers everything after the stored one, and all 32 bits are compared.
    if (crc32(0, head.data() + 4, head.size() - 4) != crc) return Status(Fault::BadData, "header checksum mismatch");
    // The header size, already used by sizeOf, is skipped.
    r.vint();
    std::uint64_t type = r.vint();
    std::uint64_t flags = r.vint();
    // Flag 1 means an extra area whose size follows, and flag 2 a data area whose size follows.
    std::uint64_t extraSize = (flags & 1) ? r.vint() : 0;
    std::uint64_t dataSize = (flags & 2) ? r.vint() : 0;
    if (r.failed() || extraSize > r.remaining()) return Status(Fault::BadData, "header fields cut short");
    // The extra area ends the header, so body is what lies between the common fields and it.
    std::size_t extraStart = head.size() - static_cast<std::size_t>(extraSize);
    ByteReader body(head.data() + r.position(), extraStart - r.position());
    ByteReader extra(head.data() + extraStart, static_cast<std::size_t>(extraSize));

    switch (type) {
        case kTypeMain: {
            b.kind = BlockKind::Main;
            std::uint64_t archiveFlags = body.vint();
            // Archive flags: 1 volume, 2 a volume number follows, 4 solid.
            b.main.volume = archiveFlags & 1;
            b.main.solid = archiveFlags & 4;
            // Every volume but the first carries its number.
            if (archiveFlags & 2) body.vint();
            b.main.laterVolume = b.main.volume && (archiveFlags & 2);
            b.main.firstVolume = b.main.volume && !b.main.laterVolume;
            // Every RAR 5 archive uses the newer volume numbering.
            b.main.newNumbering = true;
            break;
        }
        case kTypeFile:
        case kTypeService:
            b.kind = type == kTypeFile ? BlockKind::File : BlockKind::Service;
            if (!parseFile(body, b.entry)) return Status(Fault::BadData, "file header cut short");
            parseExtra(extra, b.entry);
            b.entry.packSize = dataSize;
            // Header flags 0x08 and 0x10 mark an entry continued from the previous volume and one
            // continued in the next.
            b.entry.splitBefore = flags & 0x08;
            b.entry.splitAfter = flags & 0x10;
            // A DOS time is derived from mtime, so entries of both formats carry one.
            b.entry.dosTime = entryTimeToDosTime(b.entry.mtime);
            // This runs after packSize and the split flags are set, because it depends on them.
            dropImpossibleEncryption(b.entry);
            break;
        case kTypeEncryption: {
            b.kind = BlockKind::Encryption;
            std::uint64_t version = body.vint();
            std::uint64_t encFlags = body.vint();
            b.crypt.method = CryptMethod::Rar50;
            b.crypt.kdfLog2 = body.u8();
            if (const std::uint8_t* p = body.bytes(16)) std::copy(p, p + 16, b.crypt.salt.begin());
            b.crypt.saltSize = 16;
            if (encFlags & 1) {
                if (const std::uint8_t* p = body.bytes(12)) std::copy(p, p + 12, b.crypt.check.begin());
                b.crypt.hasCheck = true;
            }
            // Only encryption version 0 is accepted, and a body cut short is refused with the same
            // message.
            if (body.failed() || version != 0) return Status(Fault::BadData, "unknown encryption header");
            break;
        }
        case kTypeEnd:
            b.kind = BlockKind::End;
            // Some writers leave the flags out when there are none.
            b.moreVolumes = body.remaining() > 0 && (body.vint() & 1);
            break;
        default:
            b.kind = BlockKind::Other;
            break;
    }
    if (body.failed()) return Status(Fault::BadData, "header fields cut short");
    b.dataPosition = headerEnd;
    b.dataSize = dataSize;
    // Data follows the header directly; a size that wraps the 64-bit position is refused.
    b.next = headerEnd + dataSize;
    if (b.next < headerEnd) return Status(Fault::BadData, "impossible data size");
    return {};
}

}  // namespace

Status readRar5Block(const VolumeFile& file, std::uint64_t pos, HeaderDecryptor* decryptor,
                     const CryptParams* encryption, Block& b) {
    // Resetting b keeps fields of an earlier block out of this one.
    b = Block{};
    return readHeaderAt(file, pos, [&] { return readBlock(file, pos, decryptor, encryption, b); });
}

}  // namespace unrar
