// The filters that RAR 2.9 and 5.0 share: x86 call and jump targets and per-channel deltas.
#pragma once

#include <cstdint>

namespace unrar {

// x86 CALL (and with withJumps JMP) targets were made absolute by the packer; this turns them
// back into relative ones. fileOffset is the block's position in its entry; RAR 5.0 takes the
// position modulo the 16 MiB address space (wrapOffset), RAR 2.9 does not.
void undoX86(std::uint8_t* data, std::uint32_t size, std::uint32_t fileOffset, bool withJumps, bool wrapOffset);

// The packer stored each channel's bytes together as differences; size bytes from src to dst.
void undoDelta(const std::uint8_t* src, std::uint8_t* dst, std::uint32_t size, std::uint32_t channels);

}  // namespace unrar
