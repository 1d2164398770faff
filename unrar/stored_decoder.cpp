/*
 * Passes the packed bytes to the output in pieces of up to kChunk, through a buffer sized once on
 * first use.
 */
#include "stored_decoder.h"

#include <algorithm>
#include <cstdint>

namespace unrar {

Result StoredDecoder::decodeEntry(PackedInput& in, UnpackedOutput& out, const EntryParams& entry, Start) {
    if (buffer_.empty()) buffer_.resize(kChunk);
    const bool known = entry.unpackedSize != UINT64_MAX;
    std::uint64_t left = entry.unpackedSize;
    // An unknown size (UINT64_MAX) reads until the input yields nothing. An early end under a
    // known size leaves `left` above zero and gives BadData.
    while (!known || left > 0) {
        std::size_t want = known ? static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk)) : kChunk;
        std::size_t got = in.read(buffer_.data(), want);
        if (got == 0) break;
        if (!out.write(buffer_.data(), got)) return Result::Aborted;
        if (known) left -= got;
    }
    return known && left > 0 ? Result::BadData : Result::Ok;
}

}  // namespace unrar
