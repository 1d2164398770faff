// The seam between the archive engine and decryption. The engine parses and keeps every encryption
// field of the headers and asks these factories for a decryptor. What stops one is reported for
// that entry, or for the header that could not be read: Fault::WrongPassword when the archive's
// check value refuses the password, Fault::BadData for anything else (a cipher this library lacks,
// no password).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "decoder.h"
#include "status.h"

namespace unrar {

namespace crypt {
class KeyCache;
class Secret;
}

// Which cipher an entry or a header uses; for RAR 1.5-4 it follows the entry's unpack version
// (13, 15, 20/26, 29/36), for RAR 5.0 it is AES-256.
enum class CryptMethod { None, Rar13, Rar15, Rar20, Rar30, Rar50 };

struct CryptParams {
    CryptMethod method = CryptMethod::None;
    // RAR 3.x: the 8-byte salt of the entry (LHD_SALT) or the one before each encrypted header;
    // RAR 5.0: the 16-byte salt of the file's encryption record or of the archive encryption header.
    std::array<std::uint8_t, 16> salt{};
    std::size_t saltSize = 0;
    // RAR 5.0: the IV of the file's encryption record, or the 16 bytes before each header.
    std::array<std::uint8_t, 16> iv{};
    // RAR 5.0: base-2 logarithm of the PBKDF2 iteration count.
    unsigned kdfLog2 = 0;
    // RAR 5.0: password check value (8 bytes and their 4-byte checksum).
    std::array<std::uint8_t, 12> check{};
    bool hasCheck = false;
    // RAR 5.0: the stored CRC-32 and BLAKE2sp of the entry are keyed with the password.
    bool keyedChecksums = false;
};

class EntryDecryptor {
public:
    virtual ~EntryDecryptor() = default;
    // The entry's plain packed bytes, read through `raw` (the encrypted bytes joined across
    // volumes). The result may deliver padding past the packed data; decoders stop at the
    // unpacked size.
    virtual std::unique_ptr<PackedInput> wrap(PackedInput& raw) = 0;
    // Keyed checksums (RAR 5.0): turns the checksum of the unpacked data into the stored form.
    virtual std::uint32_t storedCrc32(std::uint32_t crc) const { return crc; }
    virtual std::array<std::uint8_t, 32> storedHash(const std::array<std::uint8_t, 32>& hash) const {
        return hash;
    }
};

class HeaderDecryptor {
public:
    virtual ~HeaderDecryptor() = default;
    // Decrypts n bytes (a multiple of 16) of one header in place, from the header's first byte.
    // RAR 3.x: params.salt holds the 8 bytes read before the header. RAR 5.0: params holds the
    // archive encryption header's fields and params.iv the 16 bytes read before the header.
    // Returns what stopped it, if anything.
    virtual Status decrypt(const CryptParams& params, std::uint8_t* data, std::size_t n) = 0;
};

// One per entry to decrypt; password is UTF-8 as RARSetPassword gave it; keys holds what the
// session derived before. Null, with error set to what stopped it, when there is none.
std::unique_ptr<EntryDecryptor> makeEntryDecryptor(const CryptParams& params, std::string_view password,
                                                   crypt::KeyCache& keys, Status& error);
// Whether the password opens what these parameters encrypt, as far as the archive tells before any
// data is read: Fault::WrongPassword when RAR 5.0's check value refuses it, a success where there is
// no check value. The key derived for it stays in keys for the decryption that follows.
Status checkPassword(const CryptParams& params, std::string_view password, crypt::KeyCache& keys);
// One per archive session with encrypted headers; it reads the session's password and derives into
// the session's key cache, both of which must outlive it.
std::unique_ptr<HeaderDecryptor> makeHeaderDecryptor(const crypt::Secret& password, crypt::KeyCache& keys);

}  // namespace unrar
