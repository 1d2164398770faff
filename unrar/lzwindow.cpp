#include "lzwindow.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ring_span.h"

namespace unrar {

bool LzWindow::clear() {
    if (!data_) {
        data_.reset(new (std::nothrow) std::uint8_t[kSize]());
        if (!data_) return false;
    } else {
        // Only what was written since the last clear can be non-zero; many small entries stay cheap.
        std::uint64_t touched = std::min<std::uint64_t>(earlier_ + produced_, kSize);
        std::memset(data_.get(), 0, static_cast<std::size_t>(touched));
    }
    pos_ = flushed_ = 0;
    produced_ = earlier_ = 0;
    return true;
}

void LzWindow::startEntry(UnpackedOutput& out, std::uint64_t size) {
    earlier_ += produced_;
    produced_ = 0;
    size_ = size;
    flushed_ = pos_;
    out_ = &out;
}

void LzWindow::copy(std::uint32_t distance, std::uint32_t length) {
    std::uint32_t src = (pos_ - distance) & kMask;
    produced_ += length;
    if (distance >= length && src + length <= kSize && pos_ + length <= kSize) {
        // A source ahead of the destination may overlap it only when read before written.
        std::memmove(data_.get() + pos_, data_.get() + src, length);
        pos_ = (pos_ + length) & kMask;
        return;
    }
    // Overlapping runs repeat the bytes just written, so they go one byte at a time.
    std::uint8_t* w = data_.get();
    while (length-- > 0) {
        w[pos_] = w[src];
        pos_ = (pos_ + 1) & kMask;
        src = (src + 1) & kMask;
    }
}

bool LzWindow::flush() {
    std::uint32_t pending = (pos_ - flushed_) & kMask;
    std::uint64_t start = produced_ - pending;  // entry offset of the first pending byte
    std::uint32_t wanted = 0;
    if (start < size_) wanted = static_cast<std::uint32_t>(std::min<std::uint64_t>(pending, size_ - start));
    const std::uint32_t from = flushed_;
    flushed_ = pos_;
    return forEachRingPiece(data_.get(), kSize, from, std::uint64_t{from} + wanted,
                            [this](const std::uint8_t* piece, std::size_t n) { return out_->write(piece, n); });
}

}  // namespace unrar
