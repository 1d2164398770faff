// The block parser of RAR 1.5 to 4.x archives.
#pragma once

#include <cstdint>

#include "archive_block.h"
#include "decryptor.h"
#include "volume_file.h"

namespace unrar {

inline constexpr std::uint8_t kRar4Signature[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};

// Reads the block at pos. With encryptedHeaders each header is preceded by its salt and decrypted
// through decryptor (null when no password is set: such headers cannot be read). Returns ERAR_SUCCESS,
// ERAR_END_ARCHIVE at the end of the volume, or ERAR_BAD_DATA (bad checksum, truncated header,
// headers that cannot be decrypted).
int readRar4Block(const VolumeFile& file, std::uint64_t pos, HeaderDecryptor* decryptor,
                  bool encryptedHeaders, Block& block);

}  // namespace unrar
