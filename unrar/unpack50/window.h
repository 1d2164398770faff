// The sliding dictionary of RAR 5.0: a ring of a power-of-two size addressed by stream position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace unrar::rar50 {

class Window {
public:
    // Makes the ring at least `size` bytes (a power of two), keeping the bytes of stream
    // positions [keepFrom, keepTo), which must fit the old ring. False when memory is short;
    // the old ring then stays.
    bool reserve(std::size_t size, std::uint64_t keepFrom, std::uint64_t keepTo);

    std::uint8_t* data() { return bytes_.get(); }
    std::size_t size() const { return size_; }
    std::size_t mask() const { return size_ - 1; }

    // A match copies `length` bytes from `distance` back, a source the caller has checked lies in
    // the ring; byte order matters where the two overlap: a short distance repeats a pattern.
    // copyNear takes the common case, for a loop that keeps the ring's address and size at hand:
    // a short match whose source lies whole before it, to ring offset d. False for any other.
    static bool copyNear(std::uint8_t* ring, std::size_t size, std::size_t d, std::size_t length,
                         std::size_t distance) {
        if (length > 32 || length > distance || distance > d || d + length > size) return false;
        copyShort(ring + d, ring + d - distance, length);
        return true;
    }

    // Every other copy, to ring offset d from ring offset s.
    void copyOther(std::size_t d, std::size_t s, std::size_t length, std::size_t distance);

private:
    template <std::size_t N>
    struct Chunk {
        std::uint8_t bytes[N];
    };
    template <std::size_t N>
    static Chunk<N> load(const std::uint8_t* p) {
        Chunk<N> c;
        std::memcpy(c.bytes, p, N);
        return c;
    }
    template <std::size_t N>
    static void store(std::uint8_t* p, const Chunk<N>& c) {
        std::memcpy(p, c.bytes, N);
    }

    // n (N to 2N) bytes as two moves of N that may overlap, both read before either is written.
    template <std::size_t N>
    static void copyPair(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
        auto a = load<N>(src), b = load<N>(src + n - N);
        store(dst, a);
        store(dst + n - N, b);
    }

    // 1 to 32 bytes.
    static void copyShort(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
        if (n >= 16) {
            copyPair<16>(dst, src, n);
        } else if (n >= 8) {
            copyPair<8>(dst, src, n);
        } else if (n >= 4) {
            copyPair<4>(dst, src, n);
        } else if (n >= 2) {
            copyPair<2>(dst, src, n);
        } else if (n == 1) {
            *dst = *src;
        }
    }

    struct Free {
        void operator()(std::uint8_t* p) const;
    };
    using Bytes = std::unique_ptr<std::uint8_t, Free>;

    Bytes bytes_;
    std::size_t size_ = 0;
};

}  // namespace unrar::rar50
