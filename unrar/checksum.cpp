/*
 * Computes CRC-32 with libdeflate and a 32-byte BLAKE2sp digest with libb2. The libb2 state sits
 * behind a pointer, so the header needs no blake2.h.
 */
#include "checksum.h"

#include <blake2.h>
#include <libdeflate.h>

namespace unrar {

std::uint32_t crc32(std::uint32_t crc, const void* data, std::size_t n) {
    return libdeflate_crc32(crc, data, n);
}

struct Blake2sp::State {
    blake2sp_state s;
};

Blake2sp::Blake2sp() : state_(std::make_unique<State>()) { blake2sp_init(&state_->s, 32); }
Blake2sp::~Blake2sp() = default;

void Blake2sp::update(const void* data, std::size_t n) {
    blake2sp_update(&state_->s, static_cast<const std::uint8_t*>(data), n);
}

std::array<std::uint8_t, 32> Blake2sp::final() {
    std::array<std::uint8_t, 32> out{};
    blake2sp_final(&state_->s, out.data(), out.size());
    return out;
}

}  // namespace unrar
