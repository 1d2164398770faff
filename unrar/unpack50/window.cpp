#include "window.h"

#include <algorithm>
#include <bit>
#include <new>

namespace unrar::rar50 {

bool Window::reserve(std::size_t size, std::uint64_t keepFrom, std::uint64_t keepTo) {
    std::size_t want = std::bit_ceil(size);
    if (want <= size_) return true;
    // Not value-initialised: at 4 GiB, touching every page up front would cost more than the
    // decoding; the decoder never reads a byte it has not written.
    std::unique_ptr<std::uint8_t[]> fresh(new (std::nothrow) std::uint8_t[want + kSlack]);
    if (!fresh) return false;
    for (std::uint64_t at = keepFrom; at < keepTo;) {
        std::size_t from = static_cast<std::size_t>(at) & (size_ - 1);
        std::size_t to = static_cast<std::size_t>(at) & (want - 1);
        std::size_t n = std::min<std::uint64_t>({keepTo - at, size_ - from, want - to});
        std::memcpy(fresh.get() + to, bytes_.get() + from, n);
        at += n;
    }
    bytes_ = std::move(fresh);
    size_ = want;
    return true;
}

}  // namespace unrar::rar50
