// The decoder of stored entries: the packed bytes are the unpacked ones.
#pragma once

#include <vector>

#include "decoder.h"

namespace unrar {

class StoredDecoder : public Decoder {
public:
    // Pieces that stay in the processor's cache between reading and writing or summing them.
    static constexpr std::size_t kChunk = 256 << 10;

    StoredDecoder() : Decoder(Stream::None) {}

private:
    Result decodeEntry(PackedInput& in, UnpackedOutput& out, const EntryParams& entry, Start start) override;

    std::vector<std::uint8_t> buffer_;
};

}  // namespace unrar
