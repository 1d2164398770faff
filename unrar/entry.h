// What the block parsers of both formats tell the engine about one file or service header.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "decryptor.h"

namespace unrar {

// Host systems as the C API reports them (the RAR 1.5-4 numbering; RAR 5.0 maps onto it).
// The header's value is kept as it is, known or not.
constexpr unsigned kHostMsDos = 0, kHostOs2 = 1, kHostWin32 = 2, kHostUnix = 3, kHostMacOs = 4, kHostBeOs = 5;

struct EntryTime {
    bool present = false;
    std::int64_t seconds = 0;  // since 1970, UTC
    std::uint32_t nanoseconds = 0;
};

// The header format: RAR 1.5 to 4.x, or RAR 5.0 (which 7.0 keeps).
enum class HeaderFormat { Unknown, Rar4, Rar5 };

enum class LinkKind { None, UnixSymlink, WindowsSymlink, Junction, HardLink, FileCopy };

// A comment packed inside a RAR 1.5/2.x header (main or file), still to be unpacked.
struct InlineComment {
    bool present = false;
    std::uint32_t unpackedSize = 0;
    int unpackVersion = 0;
    int method = 0;  // 0x30 stored ... 0x35
    std::uint16_t crc16 = 0;  // low 16 bits of the comment's CRC-32
    std::vector<std::uint8_t> packed;
};

struct Entry {
    HeaderFormat format = HeaderFormat::Unknown;
    std::string name;  // UTF-8, '/' between components as stored (RAR 1.5-4 '\' turned into '/')
    std::uint64_t packSize = 0;  // bytes of packed data in this volume
    std::uint64_t unpackedSize = 0;
    bool unpackedSizeUnknown = false;
    unsigned hostOs = kHostMsDos;
    std::uint32_t attributes = 0;  // st_mode bits for Unix hosts, DOS attributes otherwise
    std::uint32_t dosTime = 0;
    EntryTime mtime, ctime, atime;
    int unpackVersion = 0;  // 15, 20, 26, 29, 36 ... ; 50 for RAR 5.0 algorithm 0, 70 for 1
    int method = 0x30;  // 0x30 stored ... 0x35 best, for both formats
    std::uint64_t dictionarySize = 0;
    bool directory = false;
    bool solid = false;
    bool splitBefore = false;
    bool splitAfter = false;
    bool encrypted = false;
    CryptParams crypt;
    bool hasCrc = false;
    std::uint32_t crc = 0;
    bool hasHash = false;  // BLAKE2sp
    std::array<std::uint8_t, 32> hash{};
    LinkKind link = LinkKind::None;
    std::string linkTarget;  // RAR 5.0 redirection record
    InlineComment comment;  // RAR 1.5/2.x file comment

    bool stored() const { return method == 0x30; }
    // The most unpacked bytes the entry may give.
    std::uint64_t sizeLimit() const { return unpackedSizeUnknown ? UINT64_MAX : unpackedSize; }
    bool unixMode() const { return hostOs == kHostUnix; }
};

}  // namespace unrar
