// Reading one block header's bytes from a volume, plain or encrypted, for both header formats:
// they differ only in where a header states its size and in what precedes an encrypted one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "decryptor.h"
#include "status.h"
#include "volume_file.h"

namespace unrar {

struct HeaderBytes {
    std::vector<std::uint8_t> bytes;  // exactly the header
    std::uint64_t end = 0;            // where the next header starts
};

// The header's whole size from its first n bytes (n >= 16 when encrypted); 0 when they state none
// that can be right.
using HeaderSizeRule = std::function<std::size_t(const std::uint8_t* bytes, std::size_t n)>;

// A plain header: the first `atLeast` bytes must be there.
Status readPlainHeader(const VolumeFile& file, std::uint64_t pos, std::size_t atLeast, const HeaderSizeRule& sizeOf,
                    HeaderBytes& out);

// An encrypted header: `prefix` bytes (RAR 3.x: the salt, RAR 5.0: the IV) precede it and are read
// into `prefixOut`, which must lie in `params`; the header is decrypted in whole 16-byte blocks.
Status readEncryptedHeader(const VolumeFile& file, std::uint64_t pos, std::uint8_t* prefixOut, std::size_t prefix,
                        const CryptParams& params, HeaderDecryptor& decryptor, const HeaderSizeRule& sizeOf,
                        HeaderBytes& out);

// Where a header may start: exactly at the volume's end is the archive's end; past it, the data
// before it ran over, told where the volume ends (the offset the data claimed lies beyond it).
// Ok when there is something to read at pos.
Status headerStart(const VolumeFile& file, std::uint64_t pos);

// The header at pos read by `read` (returning a Status), its fault told at the header.
template <class Read>
Status readHeaderAt(const VolumeFile& file, std::uint64_t pos, Read read) {
    Status s = headerStart(file, pos);
    if (s.ok()) {
        s = read();
        if (!s.ok()) s.at("header", pos);
    }
    return s;
}

}  // namespace unrar
