/*
 * Builds stored RAR 4 or RAR 5 archives in memory and writes them out as one or more files.
 * writeArchive opens each volume with startVolume (signature, optional encryption headers, main
 * header, first-volume comment), then appends each entry's header followed by its bytes, cutting
 * the data across volumes when volumeSize is set. fileHeader4 and fileHeader5 turn an EntryLayout
 * and a Part (this slice's size, continuation flags and checksum) into a header, and block4 and
 * block5 add the size and CRC framing. RAR 5 keys come from rar5Key through PBKDF2, and aes256
 * encrypts entry data or, through seal, whole headers. End blocks are added last, once it is known
 * which volume is the final one.
 */
#include "rar_writer.h"

#include <blake2.h>
#include <libdeflate.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace rartest {

namespace {

using Bytes = std::string;

// Writes the n low bytes of v, least significant first.
void put(Bytes& b, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Seven bits per byte, low bits first, with the high bit set while more bytes follow. For example,
// 300 gives 0xAC 0x02, and zero still gives one byte.
void vint(Bytes& b, std::uint64_t v) {
    do {
        std::uint8_t byte = v & 0x7F;
        v >>= 7;
        if (v) byte |= 0x80;
        b += static_cast<char>(byte);
    } while (v);
}

std::uint32_t crc32(const Bytes& b) { return libdeflate_crc32(0, b.data(), b.size()); }

// Packs years since 1980 from bit 25, then month, day, hour, minute and seconds halved. The result
// depends on the process's time zone.
std::uint32_t dosTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return (static_cast<std::uint32_t>(tm.tm_year - 80) << 25) | (static_cast<std::uint32_t>(tm.tm_mon + 1) << 21) |
           (static_cast<std::uint32_t>(tm.tm_mday) << 16) | (static_cast<std::uint32_t>(tm.tm_hour) << 11) |
           (static_cast<std::uint32_t>(tm.tm_min) << 5) | static_cast<std::uint32_t>(tm.tm_sec / 2);
}

bool ascii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// ---- RAR 4 ----

Bytes block4(std::uint8_t type, std::uint16_t flags, const Bytes& body, bool badCrc) {
    // The stored size counts the whole header, including the 2-byte CRC, hence 7 plus the body.
    // The CRC is the low 16 bits of CRC-32 over everything after it.
    Bytes h;
    put(h, type, 1);
    put(h, flags, 2);
    put(h, 7 + body.size(), 2);
    h += body;
    std::uint16_t crc = static_cast<std::uint16_t>(crc32(h) & 0xFFFF);
    // XOR with a nonzero constant, so the stored value never matches.
    if (badCrc) crc ^= 0x5A5A;
    Bytes out;
    put(out, crc, 2);
    return out + h;
}

// One slice of an entry: its bytes in this volume, whether it continues an earlier volume (before)
// or goes on into the next (after), and the CRC its header stores.
struct Part {
    std::uint64_t packSize;
    bool before, after;
    std::uint32_t crc;
};

Bytes fileHeader4(std::uint8_t type, const EntryLayout& e, const Part& p, std::uint64_t unpSize) {
    std::uint16_t flags = 0x8000 | e.extraFlags;
    if (p.before) flags |= 0x01;
    if (p.after) flags |= 0x02;
    if (e.encrypted) flags |= 0x04;
    if (e.solid) flags |= 0x10;
    if (e.directory) flags |= 0xE0;
    // Sizes over 32 bits set 0x100 and add their high halves after the attributes. Names with any
    // byte of 0x80 or more set 0x200.
    bool large = p.packSize > 0xFFFFFFFFu || unpSize > 0xFFFFFFFFu;
    if (large) flags |= 0x100;
    if (!ascii(e.name)) flags |= 0x200;
    std::uint32_t attr = e.attributes;
    // Default octal modes: 040755 for directories, 0120777 for symlinks, 0100644 for other
    // entries.
    if (attr == 0) attr = e.directory ? 040755 : !e.symlinkTarget.empty() ? 0120777 : 0100644;
    Bytes body;
    put(body, p.packSize & 0xFFFFFFFFu, 4);
    put(body, unpSize & 0xFFFFFFFFu, 4);
    put(body, 3, 1);
    put(body, p.crc, 4);
    put(body, dosTime(e.mtime), 4);
    put(body, static_cast<std::uint64_t>(e.unpackVersion), 1);
    put(body, static_cast<std::uint64_t>(e.method), 1);
    put(body, e.name.size(), 2);
    put(body, attr, 4);
    if (large) {
        put(body, p.packSize >> 32, 4);
        put(body, unpSize >> 32, 4);
    }
    body += e.name;
    return block4(type, flags, body, e.badHeaderCrc);
}

// A comment as a stored sub-block of type 0x7A named CMT, with the text right after its header.
Bytes comment4(const std::string& text) {
    EntryLayout c;
    c.name = "CMT";
    c.attributes = 0100644;
    return fileHeader4(0x7A, c, Part{text.size(), false, false, crc32(text)}, text.size()) + text;
}

// ---- RAR 5 ----

// RAR 5 encryption: PBKDF2-HMAC-SHA256 gives the AES-256 key after 2^kKdfLog2 rounds and the
// password check value after 32 rounds more, folded to 8 bytes and followed by 4 bytes of its
// SHA-256.
constexpr int kKdfLog2 = 4;

struct Rar5Key {
    Bytes salt;
    Bytes key;
    // Holds the 16-byte salt, the 32-byte AES key, the 32-byte key for checksums, and a 12-byte
    // check value.
    Bytes hashKey;  // keys the stored checksums
    Bytes check;
};

Bytes pbkdf2(const std::string& password, const Bytes& salt, int rounds) {
    unsigned char out[32];
    // Always returns 32 bytes, or throws runtime_error when OpenSSL fails.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), rounds,
                          EVP_sha256(), sizeof out, out) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return Bytes(reinterpret_cast<const char*>(out), sizeof out);
}

Rar5Key rar5Key(const std::string& password, char saltByte) {
    Rar5Key k;
    // The salt is 16 copies of saltByte, so output repeats from run to run. The key uses 16
    // rounds, hashKey 32 and the check 48. The check's 32 bytes fold by XOR into 8 (byte i into i
    // mod 8), then the first 4 bytes of SHA-256 of those 8 are added.
    k.salt = Bytes(16, saltByte);
    k.key = pbkdf2(password, k.salt, 1 << kKdfLog2);
    k.hashKey = pbkdf2(password, k.salt, (1 << kKdfLog2) + 16);
    Bytes checkRounds = pbkdf2(password, k.salt, (1 << kKdfLog2) + 32);
    Bytes check(8, '\0');
    for (std::size_t i = 0; i < checkRounds.size(); ++i) check[i % 8] = static_cast<char>(check[i % 8] ^ checkRounds[i]);
    unsigned char sum[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(check.data()), check.size(), sum);
    k.check = check + Bytes(reinterpret_cast<const char*>(sum), 4);
    return k;
}

// A stored CRC-32 keyed with the password: HMAC-SHA256 of its four bytes, folded to 32 bits.
std::uint32_t keyedCrc32(std::uint32_t crc, const Rar5Key& k) {
    // The CRC is fed in little-endian. Digest byte i is XORed into byte i mod 4 of the result, so
    // all 32 digest bytes count.
    const unsigned char raw[4] = {static_cast<unsigned char>(crc), static_cast<unsigned char>(crc >> 8),
                                  static_cast<unsigned char>(crc >> 16), static_cast<unsigned char>(crc >> 24)};
    unsigned char digest[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), k.hashKey.data(), static_cast<int>(k.hashKey.size()), raw, sizeof raw, digest, &length);
    std::uint32_t folded = 0;
    for (unsigned i = 0; i < 32; ++i) folded ^= std::uint32_t{digest[i]} << ((i & 3) * 8);
    return folded;
}

// AES-256-CBC over data padded with zeros to whole blocks.
Bytes aes256(const Rar5Key& k, const Bytes& iv, Bytes data) {
    // Zero padding turns 5 bytes into 16 and leaves 16 or 0 as they are. OpenSSL padding is off,
    // so the output must equal the padded length or the function throws.
    data.resize((data.size() + 15) / 16 * 16, '\0');
    Bytes out(data.size(), '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(k.key.data()),
                                        reinterpret_cast<const unsigned char*>(iv.data())) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
              EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                                reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) == 1;
    // The context is freed before the failure check, so it is freed on both paths.
    EVP_CIPHER_CTX_free(ctx);
    if (!ok || n != static_cast<int>(data.size())) throw std::runtime_error("AES failed");
    return out;
}

Bytes block5(std::uint64_t type, std::uint64_t flags, const Bytes& body, const Bytes& extra,
             std::optional<std::uint64_t> dataSize, bool badCrc) {
    // A non-empty extra adds flag 0x01 and its size, and a dataSize adds 0x02 and the size. The
    // whole header is prefixed with its vint length, and the CRC-32 covers that length and the
    // header but not the CRC itself.
    Bytes h;
    vint(h, type);
    if (!extra.empty()) flags |= 0x01;
    if (dataSize) flags |= 0x02;
    vint(h, flags);
    if (!extra.empty()) vint(h, extra.size());
    if (dataSize) vint(h, *dataSize);
    h += body;
    h += extra;
    Bytes sized;
    vint(sized, h.size());
    sized += h;
    std::uint32_t crc = crc32(sized);
    if (badCrc) crc ^= 0x5A5A5A5Au;
    Bytes out;
    put(out, crc, 4);
    return out + sized;
}

Bytes record(std::uint64_t type, const Bytes& data) {
    // An extra-area record: the vint size of type plus data, then the type, then the data.
    Bytes r;
    vint(r, type);
    r += data;
    Bytes out;
    vint(out, r.size());
    return out + r;
}

// The RAR 5 redirection record's kind (1 Unix symlink, 4 hard link, 5 file copy) and target.
std::pair<int, std::string> redirection(const EntryLayout& e) {
    // A hard link wins over a copy, and a copy over a symlink. Kind 0 means no record.
    if (!e.hardLinkTo.empty()) return {4, e.hardLinkTo};
    if (!e.copyOf.empty()) return {5, e.copyOf};
    if (!e.symlinkTarget.empty()) return {1, e.symlinkTarget};
    return {0, {}};
}

// cryptRecord: the entry's encryption record when its data is really encrypted.
Bytes fileHeader5(std::uint64_t type, const EntryLayout& e, const Part& p, std::uint64_t unpSize,
                  const std::string& fullData, const Bytes& cryptRecord = Bytes()) {
    // The CRC field is left out for directories and for the final slice of a BLAKE2 entry. Slices
    // that go on into the next volume still carry a CRC.
    bool crc = !e.directory && !(e.blake2 && !p.after);
    Bytes body;
    // Bit 2 is always set, and the 4-byte time is always written. Bit 4 follows whether the CRC is
    // written below.
    vint(body, (e.directory ? 1 : 0) | 2 | (crc ? 4 : 0));
    vint(body, unpSize);
    std::uint32_t attr = e.attributes;
    if (attr == 0) attr = e.directory ? 040755 : !e.symlinkTarget.empty() ? 0120777 : 0100644;
    vint(body, attr);
    put(body, static_cast<std::uint64_t>(e.mtime), 4);
    if (crc) put(body, p.crc, 4);
    // The method less 0x30 goes at bit 7, solid at 0x40, and dictionaryBits from bit 10. Stored,
    // not solid, with 0 bits gives 0.
    vint(body, (static_cast<std::uint64_t>(e.method - 0x30) << 7) | (e.solid ? 0x40 : 0) |
                   static_cast<std::uint64_t>(e.dictionaryBits) << 10);
    vint(body, 1);
    vint(body, e.name.size());
    body += e.name;
    Bytes extra;
    // A real encryption record wins. Otherwise the encrypted flag alone brings a record with
    // leading fields 0 and 0 and fixed bytes, so it carries no check value.
    if (!cryptRecord.empty()) {
        extra += record(1, cryptRecord);
    } else if (e.encrypted) {
        Bytes r;
        vint(r, 0);
        vint(r, 0);
        put(r, 15, 1);
        r += Bytes(32, '\x11');
        extra += record(1, r);
    }
    if (e.mtimeNanoseconds) {
        // Windows FILETIME: 100 ns steps since 1601.
        constexpr std::uint64_t kEpochDifference = 11644473600ull;
        Bytes r;
        vint(r, 2);
        put(r, (static_cast<std::uint64_t>(e.mtime) + kEpochDifference) * 10000000 + *e.mtimeNanoseconds / 100, 8);
        extra += record(3, r);
    }
    // The BLAKE2sp hash covers the whole unpacked data, so it goes only on the final slice. badCrc
    // flips its first byte.
    if (e.blake2 && !p.after && !e.directory) {
        std::uint8_t hash[32];
        blake2sp(hash, fullData.data(), nullptr, 32, fullData.size(), 0);
        if (e.badCrc) hash[0] ^= 0xFF;
        Bytes r;
        vint(r, 0);
        r.append(reinterpret_cast<const char*>(hash), 32);
        extra += record(2, r);
    }
    if (auto [kind, target] = redirection(e); kind != 0) {
        Bytes r;
        vint(r, static_cast<std::uint64_t>(kind));
        vint(r, 0);
        vint(r, target.size());
        r += target;
        extra += record(5, r);
    }
    // before sets 0x08 and after sets 0x10, which block5 ORs with its own extra and data-size
    // flags.
    std::uint64_t flags = (p.before ? 0x08 : 0) | (p.after ? 0x10 : 0);
    return block5(type, flags, body, extra, p.packSize, e.badHeaderCrc);
}

}  // namespace

std::string volumeName(const std::string& path, std::size_t index, bool oldNaming) {
    // Index 0 of t.rar gives t.part1.rar. With oldNaming, index 0 stays t.rar, index 1 gives t.r00
    // and index 11 gives t.r10. A path without a dot gets no extension after partN.
    std::size_t dot = path.rfind('.');
    std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    if (oldNaming) {
        if (index == 0) return path;
        std::string number = std::to_string(index - 1);
        return stem + ".r" + (number.size() < 2 ? "0" : "") + number;
    }
    return stem + ".part" + std::to_string(index + 1) + ext;
}

std::vector<std::string> writeArchive(const std::string& path, const ArchiveLayout& layout) {
    const bool rar5 = layout.format == Format::Rar5;
    const bool multi = layout.volumeSize > 0;
    std::vector<Bytes> volumes;
    std::size_t used = 0;

    // With a header password every header after the signature is sealed: a fresh IV, then the
    // header encrypted.
    // Further encryption headers are each sealed with the key of the one before.
    const bool sealHeaders = rar5 && !layout.headerPassword.empty();
    std::vector<Rar5Key> headerKeys;
    // One key per encryption header, with salts that differ by the index. seal uses the last key,
    // and each earlier key seals only the encryption header after it.
    for (int i = 0; sealHeaders && i < layout.encryptionHeaders; ++i)
        headerKeys.push_back(rar5Key(layout.headerPassword, static_cast<char>(0x5A + i)));
    int sealed = 0;
    // Each sealed header gets an IV of 16 copies of a counter shared by all volumes, so IVs differ
    // between headers.
    auto sealWith = [&](const Rar5Key* key, const Bytes& header) {
        if (!key) return header;
        Bytes iv(16, static_cast<char>(++sealed));
        return iv + aes256(*key, iv, header);
    };
    auto seal = [&](const Bytes& header) { return sealWith(sealHeaders ? &headerKeys.back() : nullptr, header); };

    // sfxStub goes only before the first volume. Every volume repeats all the encryption headers.
    // Resetting used gives the new volume its full data room.
    auto startVolume = [&] {
        std::size_t index = volumes.size();
        Bytes v = index == 0 ? layout.sfxStub : Bytes();
        if (rar5) {
            v += Bytes("Rar!\x1A\x07\x01\x00", 8);
            for (std::size_t i = 0; i < headerKeys.size(); ++i) {
                Bytes body;
                vint(body, 0);
                vint(body, 1);  // a password check value follows
                put(body, kKdfLog2, 1);
                body += headerKeys[i].salt + headerKeys[i].check;
                v += sealWith(i == 0 ? nullptr : &headerKeys[i - 1], block5(4, 0, body, Bytes(), std::nullopt, false));
            }
            Bytes body;
            std::uint64_t flags = (multi ? 1 : 0) | (index > 0 ? 2 : 0) | (layout.solid ? 4 : 0) | (layout.locked ? 0x10 : 0);
            vint(body, flags);
            if (index > 0) vint(body, index);
            v += seal(block5(1, 0, body, Bytes(), std::nullopt, false));
            if (index == 0 && !layout.comment.empty()) {
                EntryLayout c;
                c.name = "CMT";
                v += seal(fileHeader5(3, c, Part{layout.comment.size(), false, false, crc32(layout.comment)},
                                      layout.comment.size(), layout.comment));
                v += layout.comment;
            }
        } else {
            v += Bytes("Rar!\x1A\x07\x00", 7);
            std::uint16_t flags = (multi ? 0x01 : 0) | (layout.locked ? 0x04 : 0) | (layout.solid ? 0x08 : 0) |
                                  (multi && !layout.oldNaming ? 0x10 : 0) | (multi && index == 0 ? 0x100 : 0);
            // The RAR 4 main header has a 6-byte body of zeros. 0x100 is set only on the first
            // volume of a multi-volume set.
            v += block4(0x73, flags, Bytes(6, '\0'), false);
            if (index == 0 && !layout.comment.empty()) v += comment4(layout.comment);
        }
        volumes.push_back(v);
        used = 0;
    };

    startVolume();
    for (const EntryLayout& e : layout.entries) {
        // RAR 4 symlinks store their target as the entry's data.
        const Bytes plain = (!rar5 && !e.symlinkTarget.empty()) ? e.symlinkTarget : e.data;
        const std::uint64_t unpSize = e.declaredSize.value_or(plain.size());
        Bytes cryptRecord;
        Bytes data = plain;
        // A fixed salt byte and IV make the encrypted bytes the same on every run. The encrypted
        // length is rounded up to 16, so the split below cuts ciphertext.
        if (rar5 && !e.password.empty()) {
            const Rar5Key key = rar5Key(e.password, '\x33');
            const Bytes iv(16, '\x44');
            vint(cryptRecord, 0);
            vint(cryptRecord, 1 | (e.keyedChecksums ? 2 : 0));  // a password check value follows; keyed sums
            put(cryptRecord, kKdfLog2, 1);
            cryptRecord += key.salt + iv + key.check;
            data = aes256(key, iv, plain);
        }
        // The checksum is of the plain data: either the given crc or its CRC-32. It is then keyed
        // when asked, then inverted by badCrc.
        std::uint32_t fullCrc = e.crc ? *e.crc : crc32(plain);
        if (rar5 && !e.password.empty() && e.keyedChecksums) fullCrc = keyedCrc32(fullCrc, rar5Key(e.password, '\x33'));
        if (e.badCrc) fullCrc ^= 0xFFFFFFFFu;
        std::size_t offset = 0;
        // The loop runs once even for empty data, so an empty entry still gets a header. For
        // example, with volumeSize 10, 4 bytes used and 15 to store, 6 go here with after set,
        // then 9 go into a new volume.
        do {
            std::size_t room = multi ? layout.volumeSize - std::min(used, layout.volumeSize) : data.size();
            // used counts only data bytes, so a volume already full of data gets a new one before
            // any of this entry's bytes are written.
            if (multi && room == 0 && offset < data.size()) {
                startVolume();
                room = layout.volumeSize;
            }
            std::size_t take = std::min(data.size() - offset, room);
            Part p{take, offset > 0, offset + take < data.size(), 0};
            Bytes slice = data.substr(offset, take);
            // Slices that go on store their own CRC, and the final slice stores the entry's full
            // checksum.
            p.crc = p.after ? crc32(slice) : fullCrc;
            Part claimed = p;
            // declaredPackSize changes only the header's claim, not how many bytes follow it.
            if (e.declaredPackSize) claimed.packSize = *e.declaredPackSize;
            volumes.back() += rar5 ? seal(fileHeader5(2, e, claimed, unpSize, plain, cryptRecord))
                                   : fileHeader4(0x74, e, claimed, unpSize);
            volumes.back() += slice;
            used += take;
            offset += take;
            // after means more of this entry follows, so the next volume starts at once.
            if (p.after) startVolume();
        } while (offset < data.size());
        if (!rar5 && !e.comment.empty()) volumes.back() += comment4(e.comment);
    }

    std::vector<std::string> names;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        bool last = i + 1 == volumes.size();
        // Each volume's end block is written last. The more-volumes flag (1 in RAR 5, 0x01 in RAR
        // 4) is set on every volume but the final one.
        if (layout.endBlock) {
            if (rar5) {
                Bytes body;
                vint(body, last ? 0 : 1);
                volumes[i] += seal(block5(5, 0, body, Bytes(), std::nullopt, false));
            } else {
                volumes[i] += block4(0x7B, last ? 0 : 0x01, Bytes(), false);
            }
        }
        std::string name = multi ? volumeName(path, i, layout.oldNaming) : path;
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(volumes[i].data(), static_cast<std::streamsize>(volumes[i].size()));
        // A failed write throws after the earlier volumes are already on disk.
        if (!out) throw std::runtime_error("cannot write " + name);
        names.push_back(name);
    }
    return names;
}

}  // namespace rartest
