#include "window.h"

#include <bit>

#include "os.h"
#include "ring_span.h"

namespace unrar::rar50 {

namespace {

// From here on, the library's copy beats steps of our own.
constexpr std::size_t kLongCopy = 128;

// n >= N bytes in steps of N, each read whole before it is written, the last step ending at n
// (it may cover bytes again). Right for a source N or more bytes behind the destination, even
// where it runs into it: every byte a step reads is final by then.
template <std::size_t N>
void copySteps(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
    std::uint8_t step[N];
    for (std::size_t i = 0;; i += N) {
        if (i + N > n) i = n - N;
        std::memcpy(step, src + i, N);
        std::memcpy(dst + i, step, N);
        if (i + N == n) return;
    }
}

}  // namespace

void Window::Free::operator()(std::uint8_t* p) const { os::freeLarge(p); }

bool Window::reserve(std::size_t size, std::uint64_t keepFrom, std::uint64_t keepTo) {
    std::size_t want = std::bit_ceil(size);
    if (want <= size_) return true;
    // Not value-initialised: at 4 GiB, touching every page up front would cost more than the
    // decoding; the decoder never reads a byte it has not written.
    // Matches reach anywhere in the ring: large memory keeps far ones from missing the TLB too.
    Bytes fresh(static_cast<std::uint8_t*>(os::allocateLarge(want)));
    if (!fresh) return false;
    copyRingSpan(bytes_.get(), size_, fresh.get(), want, keepFrom, keepTo);
    bytes_ = std::move(fresh);
    size_ = want;
    return true;
}

void Window::copyOther(std::size_t d, std::size_t s, std::size_t length, std::size_t distance) {
    std::uint8_t* w = bytes_.get();
    if (d + length > size_ || s + length > size_) {
        // Across the ring's end: rare.
        const std::size_t m = size_ - 1;
        for (std::size_t i = 0; i < length; ++i) w[(d + i) & m] = w[(s + i) & m];
        return;
    }
    std::uint8_t* dst = w + d;
    const std::uint8_t* src = w + s;
    if (s > d) {
        // From the ring's previous round, ahead in memory: a plain forward move.
        std::memmove(dst, src, length);
    } else if (distance >= length) {
        // The source lies whole before the destination.
        if (length >= kLongCopy) {
            std::memcpy(dst, src, length);
        } else if (length > 32) {
            copySteps<32>(dst, src, length);
        } else {
            copyShort(dst, src, length);
        }
    } else if (distance >= 32) {
        copySteps<32>(dst, src, length);
    } else if (distance >= 16) {
        copySteps<16>(dst, src, length);
    } else if (distance >= 8) {
        copySteps<8>(dst, src, length);
    } else if (distance == 1) {
        std::memset(dst, *src, length);
    } else {
        // The pattern repeats every `distance` bytes, so also every `stride`: once that many
        // are in place, whole steps can follow.
        std::size_t stride = (16 + distance - 1) / distance * distance;
        std::size_t i = 0;
        for (; i < length && i < stride; ++i) dst[i] = src[i];
        if (length - i >= 16) {
            copySteps<16>(dst + i, dst + i - stride, length - i);
        } else {
            for (; i < length; ++i) dst[i] = src[i];
        }
    }
}

}  // namespace unrar::rar50
