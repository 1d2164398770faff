// Writes small RAR archives for tests: stored entries in the RAR 4 or RAR 5 format, comments,
// volumes of either naming, links, any header flags and modes, wrong checksums and sizes, and
// names exactly as given.
//
//   rartest::ArchiveLayout layout;
//   layout.format = rartest::Format::Rar5;
//   layout.comment = "hello";
//   layout.entries.push_back({.name = "dir/a.txt", .data = "abc"});
//   std::vector<std::string> volumes = rartest::writeArchive(dir + "/t.rar", layout);
//
// Encryption is real AES with the format's key derivation (a low iteration count keeps it quick).
//
// With layout.volumeSize set, the entries' data are cut into volumes of at most that many data
// bytes each; "t.rar" then becomes t.part1.rar, t.part2.rar ... or, with oldNaming, t.rar,
// t.r00, t.r01 ... writeArchive returns the files written, first volume first.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace rartest {

enum class Format { Rar4, Rar5 };
// "Rar4" or "Rar5", as test names take it.
inline const char* formatName(Format f) { return f == Format::Rar4 ? "Rar4" : "Rar5"; }
// "RAR 4" or "RAR 5", as test output prints it.
inline std::ostream& operator<<(std::ostream& os, Format f) { return os << (f == Format::Rar4 ? "RAR 4" : "RAR 5"); }

struct EntryLayout {
    std::string name{};  // written byte for byte (hostile names welcome)
    std::string data{};  // the stored bytes
    bool directory = false;
    std::string symlinkTarget{};  // not empty: a Unix symbolic link to it
    std::string hardLinkTo{};     // RAR 5, not empty: a hard link to that entry of the archive
    std::string copyOf{};         // RAR 5, not empty: a copy of that entry of the archive
    std::string comment{};      // RAR 4: a comment sub-block after the entry
    std::uint32_t attributes = 0;  // 0: 0644 for files, 0755 for directories (Unix host)
    std::time_t mtime = 1700000000;
    // RAR 5: the modification time also in a time record, as a Windows FILETIME (100 ns steps)
    // with these nanoseconds.
    std::optional<std::uint32_t> mtimeNanoseconds{};
    bool encrypted = false;    // sets the encrypted flag (and, for RAR 5, an encryption record)
    std::string password{};    // RAR 5, not split: the data really encrypted, with a check value
    bool keyedChecksums = false;  // RAR 5 with password: the CRC-32 stored keyed with it, as RAR does
    bool solid = false;        // the entry's solid flag
    bool badCrc = false;       // stores a wrong data checksum
    bool badHeaderCrc = false; // stores a wrong header checksum
    bool blake2 = false;       // RAR 5: BLAKE2sp instead of CRC-32
    std::optional<std::uint64_t> declaredSize{};  // unpacked size to claim (default: data.size())
    std::optional<std::uint64_t> declaredPackSize{};  // packed size to claim (default: the bytes stored)
    int method = 0x30;         // 0x30 stored ... 0x35 (the data is written as given)
    // Packed data: the checksum of the bytes it unpacks to (default: CRC-32 of data); with
    // declaredSize, an entry of compressed data.
    std::optional<std::uint32_t> crc{};
    unsigned dictionaryBits = 0;  // RAR 5: a dictionary of 128 KiB << dictionaryBits
    int unpackVersion = 29;    // RAR 4 only
    std::uint16_t extraFlags = 0;  // RAR 4: ORed into the file header's flags
};

struct ArchiveLayout {
    Format format = Format::Rar4;
    std::vector<EntryLayout> entries{};
    std::string comment{};       // archive comment, stored
    bool solid = false;          // the archive's solid flag
    bool locked = false;
    std::size_t volumeSize = 0;  // 0: a single file
    bool oldNaming = false;      // name.rar, name.r00 ... instead of name.partN.rar
    bool endBlock = true;        // write the end of archive block
    std::string sfxStub{};         // bytes written before the signature
    std::string headerPassword{};  // RAR 5: every header after the signature encrypted with it
    // RAR 5 with a header password: how many encryption headers begin each volume; each after the
    // first is itself encrypted and brings a salt of its own (no archiver writes more than one).
    int encryptionHeaders = 1;
};

// The name of volume `index` (0 = first) of an archive whose first-volume name is `path`.
std::string volumeName(const std::string& path, std::size_t index, bool oldNaming);

// Writes the archive; throws std::runtime_error when a file cannot be written.
std::vector<std::string> writeArchive(const std::string& path, const ArchiveLayout& layout);

}  // namespace rartest
