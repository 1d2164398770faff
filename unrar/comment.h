// Archive and entry comments, unpacked into the caller's buffer.
#pragma once

#include <cstdint>

#include "decoder.h"
#include "entry.h"
#include "status.h"

namespace unrar {

struct CommentResult {
    bool tried = false;  // there was a comment and a buffer to unpack it into
    Status status;       // Fault::SmallBuffer: the buffer holds its beginning
    unsigned size = 0;   // bytes put into the buffer
};

// Unpacks a comment of unpackedSize bytes read from `in`. checkBits: 16 when only the low half of
// the CRC-32 is stored (RAR 1.5/2.x), 32 for a full CRC-32, 0 when there is none. The buffer is
// zero-terminated when room remains.
CommentResult unpackComment(PackedInput& in, std::uint64_t unpackedSize, int unpackVersion, int method,
                            int checkBits, std::uint32_t check, char* buf, unsigned bufSize);

// A RAR 1.5/2.x comment kept inside its header.
CommentResult unpackInlineComment(const InlineComment& comment, char* buf, unsigned bufSize);

}  // namespace unrar
