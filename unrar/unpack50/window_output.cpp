#include "window_output.h"

#include <limits>

#include "ring_span.h"

namespace unrar::rar50 {

namespace {

constexpr std::uint64_t kUnknownSize = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kMaxFlush = std::size_t{4} << 20;
constexpr std::size_t kMaxPendingFilters = 8192;

std::uint64_t addCapped(std::uint64_t a, std::uint64_t b) { return b > kUnknownSize - a ? kUnknownSize : a + b; }

}  // namespace

Result WindowOutput::begin(const EntryParams& entry, bool restart, UnpackedOutput& out) {
    if (restart) {
        pos_ = flushed_ = validFrom_ = 0;
        recent_.fill(0);
        lastLength_ = 0;
    }
    out_ = &out;

    // The ring need not hold more than the bytes a match could still reach.
    std::uint64_t need = std::max<std::uint64_t>(entry.dictionarySize, 1);
    if (entry.unpackedSize != kUnknownSize) need = std::min(need, addCapped(pos_, entry.unpackedSize));
    need = std::max<std::uint64_t>(need, kMinWindow);
    std::uint64_t kept = std::min<std::uint64_t>(pos_, window_.size());
    std::size_t oldSize = window_.size();
    if (!window_.reserve(static_cast<std::size_t>(need), pos_ - kept, pos_)) return Result::NoMemory;
    // A solid entry that declares a larger dictionary than the one before cannot reach bytes that
    // the smaller ring already dropped.
    if (window_.size() != oldSize) validFrom_ = std::max(validFrom_, pos_ - kept);

    entryStart_ = pos_;
    entryEnd_ = entry.unpackedSize == kUnknownSize ? kUnknownSize : addCapped(pos_, entry.unpackedSize);
    flushChunk_ = std::min(window_.size() - kWindowMargin, kMaxFlush);
    flushAt_ = flushed_ + flushChunk_;
    filters_.clear();
    filtersEnd_ = pos_;
    return Result::Ok;
}

Result WindowOutput::finish(std::uint64_t pos) {
    pos_ = pos;
    if (Result r = handOn(); r != Result::Ok) return r;
    if (!filters_.empty()) return Result::BadData;
    if (entryEnd_ != kUnknownSize && pos_ != entryEnd_) return Result::BadData;
    return Result::Ok;
}

Result WindowOutput::flush(std::uint64_t pos, bool overrun) {
    pos_ = pos;
    // Bytes made from the zeros past a truncated input are never handed on.
    if (overrun) return Result::BadData;
    return handOn();
}

Result WindowOutput::addFilter(std::uint64_t pos, const FilterRecord& f) {
    pos_ = pos;
    if (f.length == 0) return Result::Ok;
    // A filter covers bytes still to come, after the filters before it, inside the entry.
    std::uint64_t start = pos_ + f.offset;
    if (start < filtersEnd_ || start + f.length > entryEnd_) return Result::BadData;
    if (filters_.size() >= kMaxPendingFilters) {
        if (Result r = handOn(); r != Result::Ok) return r;
        if (filters_.size() >= kMaxPendingFilters) return Result::BadData;
    }
    filters_.push_back(Filter{start, f.length, f.type, f.channels});
    filtersEnd_ = start + f.length;
    return Result::Ok;
}

// Hands on every byte produced so far: straight from the window, or gathered for the filter
// that covers it and passed on once that filter's block is whole.
Result WindowOutput::handOn() {
    while (flushed_ < pos_) {
        if (filters_.empty() || filters_.front().start > flushed_) {
            std::uint64_t to = filters_.empty() ? pos_ : std::min(pos_, filters_.front().start);
            if (Result r = writeWindow(flushed_, to); r != Result::Ok) return r;
            flushed_ = to;
            continue;
        }
        const Filter& f = filters_.front();
        std::uint64_t fEnd = f.start + f.length;
        std::uint64_t to = std::min(pos_, fEnd);
        if (filterData_.size() < f.length) filterData_.resize(f.length);
        copyFromRing(window_.data(), window_.size(), flushed_, to, filterData_.data() + (flushed_ - f.start));
        flushed_ = to;
        if (flushed_ == fEnd) {
            const std::uint8_t* result = applyFilter(
                f, filterData_.data(), static_cast<std::uint32_t>(f.start - entryStart_), filterScratch_);
            if (!out_->write(result, f.length)) return Result::Aborted;
            filters_.pop_front();
        }
    }
    flushAt_ = flushed_ + flushChunk_;
    return Result::Ok;
}

Result WindowOutput::writeWindow(std::uint64_t from, std::uint64_t to) {
    bool written = forEachRingPiece(window_.data(), window_.size(), from, to,
                                    [this](const std::uint8_t* piece, std::size_t n) { return out_->write(piece, n); });
    return written ? Result::Ok : Result::Aborted;
}

}  // namespace unrar::rar50
