// The block parser of RAR 1.5 to 4.x archives.
#pragma once

#include <cstdint>

#include "archive_block.h"
#include "decryptor.h"
#include "status.h"
#include "volume_file.h"

namespace unrar {

inline constexpr std::uint8_t kRar4Signature[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};

// Reads the block at pos. With encryptedHeaders each header is preceded by its salt and decrypted
// through decryptor (null when no password is set: such headers cannot be read). Returns success,
// Fault::EndOfArchive at the end of the volume, or Fault::BadData (bad checksum, truncated header,
// headers that cannot be decrypted) at the header's offset.
Status readRar4Block(const VolumeFile& file, std::uint64_t pos, HeaderDecryptor* decryptor,
                  bool encryptedHeaders, Block& block);

}  // namespace unrar
