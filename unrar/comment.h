// Archive and entry comments, found where each format keeps them and unpacked into the caller's
// buffer.
#pragma once

#include <cstdint>

#include "decoder.h"
#include "entry.h"
#include "status.h"
#include "volume_set.h"

namespace unrar {

// Where a comment goes: the caller's buffer, or none.
struct CommentBuffer {
    char* data = nullptr;
    unsigned size = 0;

    bool wanted() const { return data && size > 0; }
};

struct CommentResult {
    bool tried = false;  // there was a comment and a buffer to unpack it into
    Status status;       // Fault::SmallBuffer: the buffer holds its beginning
    unsigned size = 0;   // bytes put into the buffer
};

// The archive comment of the open volume: in its main header (RAR 1.5/2.x) or in a service header
// before the first entry (RAR 3.x, 5.0). False when the volume has none; the volumes' place stays.
bool readArchiveComment(VolumeSet& volumes, CommentBuffer buffer, CommentResult& result);

// The comment of the entry whose header was just read: in that header (RAR 1.5/2.x) or in a
// service header right after the entry's data (RAR 3.x). The volumes' place stays.
CommentResult readEntryComment(VolumeSet& volumes, const Entry& entry, CommentBuffer buffer);

// Unpacks a comment, stored or packed as `packing` says, from `in`. checkBits: 16 when only the
// low half of the CRC-32 is kept (RAR 1.5/2.x), 32 for a whole CRC-32, 0 when there is none. The
// buffer is zero-terminated when room remains.
CommentResult unpackComment(PackedInput& in, const Entry& packing, int checkBits, std::uint32_t check,
                            CommentBuffer buffer);

}  // namespace unrar
