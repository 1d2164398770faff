// Bounds-checked reading of header fields: a read past the end yields zeros and sets failed(),
// so a parser checks once after a group of fields instead of before each one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace unrar {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
    std::uint64_t u64() { return take(8); }

    // RAR 5.0 variable-length integer: 7 bits a byte, low first, at most 10 bytes.
    std::uint64_t vint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 70; shift += 7) {
            if (pos_ >= size_) break;
            std::uint8_t b = data_[pos_++];
            if (shift < 64) v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) return v;
        }
        failed_ = true;
        return 0;
    }

    // n raw bytes, or null (and failed) when fewer remain.
    const std::uint8_t* bytes(std::size_t n) {
        if (n > size_ - pos_) {
            failed_ = true;
            pos_ = size_;
            return nullptr;
        }
        const std::uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    std::string text(std::size_t n) {
        const std::uint8_t* p = bytes(n);
        return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
    }
    void skip(std::size_t n) { bytes(n); }

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }
    bool failed() const { return failed_; }

private:
    std::uint64_t take(int n) {
        if (static_cast<std::size_t>(n) > size_ - pos_) {
            failed_ = true;
            pos_ = size_;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace unrar
