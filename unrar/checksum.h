// Entry checksums: CRC-32 (libdeflate) and BLAKE2sp (libb2), fed block by block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace unrar {

std::uint32_t crc32(std::uint32_t crc, const void* data, std::size_t n);

class Blake2sp {
public:
    Blake2sp();
    ~Blake2sp();
    Blake2sp(const Blake2sp&) = delete;
    Blake2sp& operator=(const Blake2sp&) = delete;
    void update(const void* data, std::size_t n);
    std::array<std::uint8_t, 32> final();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace unrar
