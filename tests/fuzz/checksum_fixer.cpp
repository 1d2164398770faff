/*
 * Finds a format marker in a mutant and walks the headers after it, rewriting each header's
 * checksum in place. When storedData is set, it also rewrites the data checksum of stored entries.
 * Each walker reads a header's size, finds where the header and its data end, and jumps past the
 * data to the next header. A walk stops at a header that does not fit, at data that runs past the
 * buffer, or where the headers become encrypted. The buffer is never resized; only checksum bytes
 * are written.
 */
#include "checksum_fixer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "byte_reader.h"
#include "checksum.h"

namespace fuzz {

namespace {

using unrar::ByteReader;
using unrar::crc32;

constexpr std::string_view kRar4 = {"Rar!\x1A\x07\x00", 7};
constexpr std::string_view kRar5 = {"Rar!\x1A\x07\x01\x00", 8};

// Stores the low n bytes of v in little-endian order, the byte order of every checksum field
// written here.
void put(std::uint8_t* p, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t get(const std::uint8_t* p, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

void fixRar4(std::uint8_t* d, std::size_t size, std::size_t pos, bool storedData) {
    while (pos + 7 <= size) {
        std::uint8_t type = d[pos + 2];
        std::uint32_t flags = get(d + pos + 3, 2);
        std::size_t headSize = get(d + pos + 5, 2);
        // A size below 7 cannot hold the fixed fields and would keep pos from moving forward. A
        // header longer than the rest of the buffer ends the walk.
        if (headSize < 7 || headSize > size - pos) return;
        std::uint64_t dataSize = 0;
        if (((flags & 0x8000) || type == 0x74 || type == 0x7A) && headSize >= 11) dataSize = get(d + pos + 7, 4);
        const std::size_t data = pos + headSize;
        // When the declared data runs past the buffer, this header's checksum is still fixed, but
        // the walk stops after it.
        bool whole = dataSize <= size - data;
        // A file header: the data's CRC-32 at 16, the method at 25; not split, not encrypted.
        if (storedData && type == 0x74 && headSize >= 32 && whole && d[pos + 25] == 0x30 && (flags & 0x07) == 0)
            put(d + pos + 16, crc32(0, d + data, static_cast<std::size_t>(dataSize)), 4);
        // The checksum is the low 16 bits of a CRC-32 over the header from offset 2 on. Example: a
        // 13-byte header at pos 7 is checked over 11 bytes from offset 9, and the result is stored
        // at offsets 7 and 8.
        put(d + pos, crc32(0, d + pos + 2, headSize - 2) & 0xFFFF, 2);
        if (type == 0x73 && (flags & 0x80)) return;  // the later headers are encrypted
        if (!whole) return;
        pos = data + static_cast<std::size_t>(dataSize);
    }
}

// The place of a RAR 5 file header's data CRC-32 when the entry is stored, else 0; `body` reads
// the header from `readerAt` and stands at the file fields.
std::size_t storedCrcPlace(ByteReader& body, std::size_t readerAt) {
    std::uint64_t fileFlags = body.vint();
    body.vint();
    body.vint();
    if (fileFlags & 2) body.skip(4);
    if (!(fileFlags & 4)) return 0;
    // at is a buffer offset: readerAt plus how far body has read. A real place always lies after
    // the header's checksum and size, so it is never 0, which lets 0 mean none.
    std::size_t at = readerAt + body.position();
    body.skip(4);
    std::uint64_t info = body.vint();
    return body.failed() || ((info >> 7) & 7) != 0 ? 0 : at;
}

void fixRar5(std::uint8_t* d, std::size_t size, std::size_t pos, bool storedData) {
    while (pos + 6 <= size) {
        ByteReader sizeField(d + pos + 4, size - pos - 4);
        std::uint64_t headSize = sizeField.vint();
        const std::size_t start = pos + 4;
        // A size of zero, a size field that cannot be read, or a header reaching past the buffer
        // ends the walk.
        if (sizeField.failed() || headSize == 0 || headSize > size - start - sizeField.position()) return;
        const std::size_t end = start + sizeField.position() + static_cast<std::size_t>(headSize);
        const std::size_t fieldsAt = start + sizeField.position();
        ByteReader fields(d + fieldsAt, end - fieldsAt);
        std::uint64_t type = fields.vint();
        std::uint64_t flags = fields.vint();
        if (flags & 1) fields.vint();
        std::uint64_t dataSize = (flags & 2) ? fields.vint() : 0;
        bool whole = !fields.failed() && dataSize <= size - end;
        if (storedData && type == 2 && whole && (flags & 0x18) == 0) {
            if (std::size_t at = storedCrcPlace(fields, fieldsAt); at != 0 && at + 4 <= end)
                put(d + at, crc32(0, d + end, static_cast<std::size_t>(dataSize)), 4);
        }
        // The checksum is a full CRC-32 over the size field and the fields. Example: a one-byte
        // size of 10 at pos 0 is checked over 11 bytes starting at offset 4.
        put(d + pos, crc32(0, d + start, end - start), 4);
        if (type == 4 || !whole) return;  // after an encryption header every header is encrypted
        pos = end + static_cast<std::size_t>(dataSize);
    }
}

}  // namespace

void fixChecksums(std::uint8_t* data, std::size_t size, bool storedData) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::size_t at4 = all.find(kRar4);
    std::size_t at5 = all.find(kRar5);
    // When both markers are present the earlier one is used. If only the RAR 5 marker is found,
    // at4 is npos and the RAR 5 walk is taken; if neither is found, nothing is written.
    if (at5 != std::string_view::npos && at5 <= at4)
        fixRar5(data, size, at5 + kRar5.size(), storedData);
    else if (at4 != std::string_view::npos)
        fixRar4(data, size, at4 + kRar4.size(), storedData);
}

}  // namespace fuzz
