// The unpacking side of RAR 5.0: literals and matches go into the window, and the window goes to
// the output as it fills, through the filters that cover parts of it. The recent distances that
// repeat symbols refer to are kept here too.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "decoder.h"
#include "filters.h"
#include "symbols.h"
#include "window.h"

namespace unrar::rar50 {

class WindowOutput {
public:
    // The smallest ring. The window is written out whenever it holds all but kWindowMargin of its
    // ring (at most 4 MiB).
    static constexpr std::size_t kMinWindow = std::size_t{1} << 18;
    // More than the longest match (4100 bytes), so the ring never overwrites bytes not yet flushed.
    static constexpr std::size_t kWindowMargin = 8192;

    // Starts an entry; restart: a new stream instead of the solid continuation of the last one.
    // NoMemory when the window cannot grow to what the entry needs.
    Result begin(const EntryParams& entry, bool restart, UnpackedOutput& out);
    // After the last block, with the stream at pos: hands on what is left and checks that the
    // entry came out whole.
    Result finish(std::uint64_t pos);

    // The slow paths of WindowSink, with the stream at pos.
    // Hands on every byte made so far (none when overrun: they came from past the data).
    Result flush(std::uint64_t pos, bool overrun);
    Result addFilter(std::uint64_t pos, const FilterRecord& f);

private:
    friend class WindowSink;

    Result handOn();
    Result writeWindow(std::uint64_t from, std::uint64_t to);

    // Carried from entry to entry of a solid stream.
    Window window_;
    std::array<std::uint64_t, 4> recent_{};  // distances, the latest first
    std::uint32_t lastLength_ = 0;
    std::uint64_t pos_ = 0;        // bytes produced since the stream began
    std::uint64_t flushed_ = 0;    // bytes handed on (written, or held for a filter)
    std::uint64_t validFrom_ = 0;  // first stream position the ring still holds, when it grew

    // The current entry.
    UnpackedOutput* out_ = nullptr;
    std::uint64_t entryStart_ = 0;
    std::uint64_t entryEnd_ = 0;
    std::uint64_t flushAt_ = 0;
    std::size_t flushChunk_ = 0;
    std::deque<Filter> filters_;  // waiting for their data, in stream order
    std::uint64_t filtersEnd_ = 0;
    std::vector<std::uint8_t> filterData_;
    std::vector<std::uint8_t> filterScratch_;
};

// The window's hot path as a symbol sink: a copy a loop can keep in registers. Its position is
// the stream's while it works; finish() takes it back.
class WindowSink {
public:
    explicit WindowSink(WindowOutput& w)
        : w_(&w),
          win_(w.window_.data()),
          mask_(w.window_.mask()),
          size_(w.window_.size()),
          pos_(w.pos_),
          end_(w.entryEnd_),
          flushAt_(w.flushAt_),
          validFrom_(w.validFrom_),
          recent_(w.recent_),
          lastLength_(w.lastLength_) {}

    std::uint64_t pos() const { return pos_; }

    Result symbol(const BitReader& br) { return pos_ < flushAt_ ? Result::Ok : flush(br.overrun()); }
    // The same check for a symbol read elsewhere, that knew whether its reader had run past the data.
    Result symbol(bool overrun) { return pos_ < flushAt_ ? Result::Ok : flush(overrun); }

    Result literal(std::uint8_t b) {
        if (pos_ >= end_) return Result::BadData;
        win_[pos_++ & mask_] = b;
        return Result::Ok;
    }

    // n literal symbols at once.
    Result literals(const std::uint8_t* p, std::size_t n, bool overrun) {
        while (n > 0) {
            if (Result r = symbol(overrun); r != Result::Ok) return r;
            if (pos_ >= end_) return Result::BadData;
            std::size_t at = static_cast<std::size_t>(pos_) & mask_;
            auto take = static_cast<std::size_t>(std::min<std::uint64_t>({n, flushAt_ - pos_, end_ - pos_, size_ - at}));
            std::memcpy(win_ + at, p, take);
            p += take;
            n -= take;
            pos_ += take;
        }
        return Result::Ok;
    }

    Result match(std::uint32_t length, std::uint64_t distance) {
        recent_ = {distance, recent_[0], recent_[1], recent_[2]};
        lastLength_ = length;
        return copy(length, distance);
    }

    Result repeat(int k, std::uint32_t length) {
        std::uint64_t distance = recent_[static_cast<std::size_t>(k)];
        switch (k) {
            case 3: recent_[3] = recent_[2]; [[fallthrough]];
            case 2: recent_[2] = recent_[1]; [[fallthrough]];
            case 1: recent_[1] = recent_[0]; break;
            default: break;
        }
        recent_[0] = distance;
        lastLength_ = length;
        return copy(length, distance);
    }

    // The hot state, for a loop of its own over runs of plain commands (replay.cpp): below
    // `stop`, a command of at most kRunStep bytes needs no flush and stays inside the entry and
    // inside the ring's current round; a match source at or after `floor` is in the ring.
    static constexpr std::uint64_t kRunStep = 32;
    struct Run {
        std::uint8_t* win;
        std::size_t mask;
        std::uint64_t pos;
        std::uint64_t stop;
        std::uint64_t floor;
        std::array<std::uint64_t, 4> recent;
        std::uint32_t lastLength;
    };
    Run run() const {
        const std::uint64_t roundEnd = (pos_ | mask_) + 1;
        const std::uint64_t limit = std::min({flushAt_, end_, roundEnd});
        return {win_, mask_, pos_, limit > kRunStep ? limit - kRunStep : 0, std::max(validFrom_, pos_ & ~std::uint64_t{mask_}),
                recent_, lastLength_};
    }
    void take(const Run& r) {
        pos_ = r.pos;
        recent_ = r.recent;
        lastLength_ = r.lastLength;
    }

    Result repeatLast(const BitReader& br) { return repeatLast(br.overrun()); }
    // overrun: whether the symbol's reader had run past the data once it was read.
    Result repeatLast(bool overrun) {
        // Nothing to repeat yet: a symbol that makes no bytes, so it never reaches a flush.
        if (lastLength_ == 0) return overrun ? Result::BadData : Result::Ok;
        return copy(lastLength_, recent_[0]);
    }

    Result filter(const FilterRecord& f) {
        Result r = w_->addFilter(pos_, f);
        flushAt_ = w_->flushAt_;
        return r;
    }

    bool readsHere(const BlockHeader&) const { return true; }

    Result finish() {
        w_->recent_ = recent_;
        w_->lastLength_ = lastLength_;
        return w_->finish(pos_);
    }

private:
    // Inlined at each caller, so the loop that holds this sink keeps it in registers.
    [[gnu::always_inline]] Result copy(std::uint32_t length, std::uint64_t distance) {
        if (distance - 1 >= std::min(pos_ - validFrom_, size_) || length > end_ - pos_) return Result::BadData;
        const std::size_t d = static_cast<std::size_t>(pos_) & mask_;
        const auto far = static_cast<std::size_t>(distance);
        if (!Window::copyNear(win_, static_cast<std::size_t>(size_), d, length, far))
            w_->window_.copyOther(d, (static_cast<std::size_t>(pos_) - far) & mask_, length, far);
        pos_ += length;
        return Result::Ok;
    }

    Result flush(bool overrun) {
        Result r = w_->flush(pos_, overrun);
        flushAt_ = w_->flushAt_;
        return r;
    }

    WindowOutput* w_;
    std::uint8_t* win_;
    std::size_t mask_;
    std::uint64_t size_;
    std::uint64_t pos_;
    std::uint64_t end_;
    std::uint64_t flushAt_;
    std::uint64_t validFrom_;
    std::array<std::uint64_t, 4> recent_;
    std::uint32_t lastLength_;
};

}  // namespace unrar::rar50
