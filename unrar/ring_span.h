// Spans of a ring buffer addressed by stream position: the bytes of positions [from, to) lie in
// pieces that end at the ring's end, at most two when the span fits the ring.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace unrar {

// Calls visit(piece, n) for each contiguous piece of the bytes of stream positions [from, to) in
// a ring of `size` bytes (a power of two), in stream order; stops at, and returns, the first false.
template <class Byte, class Visit>
bool forEachRingPiece(Byte* ring, std::size_t size, std::uint64_t from, std::uint64_t to, Visit&& visit) {
    while (from < to) {
        const std::size_t at = static_cast<std::size_t>(from) & (size - 1);
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(to - from, size - at));
        if (!visit(ring + at, n)) return false;
        from += n;
    }
    return true;
}

// Copies the bytes of stream positions [from, to) of a ring into a flat buffer; returns its end.
inline std::uint8_t* copyFromRing(const std::uint8_t* ring, std::size_t size, std::uint64_t from, std::uint64_t to,
                                  std::uint8_t* into) {
    forEachRingPiece(ring, size, from, to, [&into](const std::uint8_t* piece, std::size_t n) {
        into = std::copy_n(piece, n, into);
        return true;
    });
    return into;
}

// Copies the bytes of stream positions [from, to) from one ring into another of another size.
inline void copyRingSpan(const std::uint8_t* source, std::size_t sourceSize, std::uint8_t* target,
                         std::size_t targetSize, std::uint64_t from, std::uint64_t to) {
    forEachRingPiece(source, sourceSize, from, to, [&](const std::uint8_t* piece, std::size_t n) {
        forEachRingPiece(target, targetSize, from, from + n, [&](std::uint8_t* into, std::size_t k) {
            std::memcpy(into, piece, k);
            piece += k;
            return true;
        });
        from += n;
        return true;
    });
}

}  // namespace unrar
