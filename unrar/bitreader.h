// Most-significant-bit-first reader over a PackedInput, shared by every decompressor.
// Reading past the end of the packed data yields zero bits and marks the reader as overrun, so a
// decoder's inner loop needs no end checks: it checks overrun() at its block boundaries.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "decoder.h"

namespace unrar {

class BitReader {
public:
    // Bytes asked of the input at a time.
    static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

    explicit BitReader(PackedInput& in) : in_(&in) {}

    // Starts over on another input; the buffer is kept.
    void restart(PackedInput& in) {
        in_ = &in;
        pos_ = end_ = 0;
        eof_ = false;
        acc_ = 0;
        count_ = 0;
        consumed_ = delivered_ = 0;
    }

    // The next n bits (0..32) without consuming them.
    std::uint32_t peek(int n) {
        if (count_ < n) refill();
        // Two shifts, so that n == 0 gives 0 instead of a shift by the full width.
        return static_cast<std::uint32_t>(acc_ >> 1 >> (63 - n));
    }
    void skip(int n) {
        if (count_ < n) refill();
        acc_ <<= n;
        count_ -= n;
        consumed_ += static_cast<std::uint64_t>(n);
    }
    std::uint32_t bits(int n) {
        std::uint32_t v = peek(n);
        skip(n);
        return v;
    }
    // Drops the bits up to the next byte boundary of the stream.
    void alignToByte() {
        int rest = static_cast<int>(consumed_ & 7);
        if (rest != 0) skip(8 - rest);
    }
    // Bits consumed since the reader was made.
    std::uint64_t position() const { return consumed_; }
    // Bits the input has given so far (read ahead of position()).
    std::uint64_t deliveredBits() const { return delivered_ * 8; }
    // True once more bits were consumed than the input holds.
    bool overrun() const { return consumed_ > delivered_ * 8; }
    // True when at least n (0..56) bits of real input follow the current position.
    bool hasBits(int n) {
        // After a refill the accumulator holds more than 56 bits, padding only once the input
        // has ended, so a shortfall below 57 bits is exact.
        if (count_ <= 56) refill();
        return delivered_ * 8 >= consumed_ + static_cast<std::uint64_t>(n);
    }

private:
    void refill() {
        // Keeps at least 33 bits ready. Away from the buffer's end one unaligned 8-byte load
        // fills the accumulator; bits beyond count_ are the next bytes' own bits, so loading
        // them again later changes nothing.
        if (end_ - pos_ >= 8) {
            std::uint64_t v;
            std::memcpy(&v, buf_.data() + pos_, 8);
            if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
            acc_ |= v >> count_;
            int take = (63 - count_) >> 3;
            pos_ += static_cast<std::size_t>(take);
            count_ += take * 8;
            return;
        }
        while (count_ <= 56) {
            if (pos_ == end_) {
                if (eof_) {
                    // Zero padding past the end; overrun() reports it.
                    count_ += 8;
                    continue;
                }
                end_ = in_->read(buf_.data(), buf_.size());
                pos_ = 0;
                delivered_ += end_;
                if (end_ == 0) eof_ = true;
                continue;
            }
            acc_ |= static_cast<std::uint64_t>(buf_[pos_++]) << (56 - count_);
            count_ += 8;
        }
    }

    PackedInput* in_;
    std::array<std::uint8_t, kBufferSize> buf_;  // not zeroed: only bytes the input gave are read
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::uint64_t acc_ = 0;  // bits aligned to the top
    int count_ = 0;          // valid bits in acc_
    std::uint64_t consumed_ = 0;
    std::uint64_t delivered_ = 0;  // bytes the input gave
};

// A bit reader kept on the heap, where its 64 KiB buffer belongs, and made once: each start()
// begins it afresh on an input.
class BitReaderSlot {
public:
    BitReader& start(PackedInput& in) {
        if (reader_) {
            reader_->restart(in);
        } else {
            reader_ = std::make_unique<BitReader>(in);
        }
        return *reader_;
    }

private:
    std::unique_ptr<BitReader> reader_;
};

}  // namespace unrar
