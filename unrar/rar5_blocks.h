// The block parser of RAR 5.0 archives.
#pragma once

#include <cstdint>

#include "archive_block.h"
#include "decryptor.h"
#include "volume_file.h"

namespace unrar {

// Reads the header at pos. When the archive has an encryption header, `encryption` holds its
// fields and decryptor decrypts every later header (each preceded by its 16-byte IV); both are
// null for plain headers. Returns ERAR_SUCCESS, ERAR_END_ARCHIVE at the end of the volume,
// ERAR_WRONG_PASSWORD when the encryption header's check value refuses the password, or
// ERAR_BAD_DATA.
int readRar5Block(const VolumeFile& file, std::uint64_t pos, HeaderDecryptor* decryptor,
                  const CryptParams* encryption, Block& block);

}  // namespace unrar
