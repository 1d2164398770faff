// Packed input read through a cipher: a block cipher (AES-CBC, RAR 2.0) in whole 16-byte blocks, or
// the RAR 1.5 stream cipher.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "block_decryptor.h"
#include "cipher15.h"
#include "decoder.h"

namespace unrar::crypt {

class BlockInput : public PackedInput {
public:
    BlockInput(PackedInput& raw, std::unique_ptr<BlockDecryptor> cipher) : raw_(raw), cipher_(std::move(cipher)) {}
    std::size_t read(std::uint8_t* dst, std::size_t n) override;
    std::uint64_t readableAhead() const override;

private:
    PackedInput& raw_;
    std::unique_ptr<BlockDecryptor> cipher_;
    std::array<std::uint8_t, 1 << 16> buf_{};
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool done_ = false;
};

class Rar15Input : public PackedInput {
public:
    Rar15Input(PackedInput& raw, const Rar15Cipher& cipher) : raw_(raw), cipher_(cipher) {}
    std::size_t read(std::uint8_t* dst, std::size_t n) override;
    std::uint64_t readableAhead() const override { return raw_.readableAhead(); }

private:
    PackedInput& raw_;
    Rar15Cipher cipher_;
};

}  // namespace unrar::crypt
