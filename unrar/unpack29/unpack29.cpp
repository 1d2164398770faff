#include <algorithm>
#include <cstring>
#include <new>

#include "rar29decoder.h"
#include "ring_span.h"

namespace unrar {

std::unique_ptr<Decoder> makeRar29Decoder() { return std::make_unique<rar29::Rar29Decoder>(); }

namespace rar29 {

namespace {

// Pending filters a stream may stack up before it counts as corrupt.
constexpr std::size_t kMaxPendingFilters = 8192;
// What the window keeps free between the oldest byte not yet written out and the newest: more
// than one symbol can add, so no symbol overwrites bytes still held back behind a filter.
constexpr std::uint32_t kWindowMargin = 0x2000;
constexpr std::size_t kMaxFilters = 1024;

}  // namespace

std::uint32_t Rar29Decoder::windowSizeFor(std::uint64_t dictionarySize) {
    // The format's distances reach 4 MiB at most, so no window needs more; at least 1 MiB keeps
    // a filter block (up to 256 KiB) and the output chunking clear of each other.
    std::uint32_t size = 1u << 20;
    while (size < dictionarySize && size < (4u << 20)) size <<= 1;
    return size;
}

bool Rar29Decoder::resetState(std::uint64_t dictionarySize) {
    std::uint32_t size = windowSizeFor(dictionarySize);
    if (window_ && windowSize_ == size) {
        // Only what the previous stream wrote needs clearing.
        std::size_t used = static_cast<std::size_t>(std::min<std::uint64_t>(pos_, size));
        std::memset(window_.get(), 0, used);
    } else {
        window_.reset(static_cast<std::uint8_t*>(std::calloc(size, 1)));
        windowSize_ = window_ ? size : 0;
        if (!window_) return false;
    }
    mask_ = size - 1;
    flushAt_ = size / 2;
    pos_ = written_ = 0;
    tablesRead_ = false;
    ppmMode_ = false;
    ppmEsc_ = 2;
    std::memset(oldTable_, 0, sizeof oldTable_);
    std::memset(oldDist_, 0, sizeof oldDist_);
    lastDist_ = lastLength_ = 0;
    prevLowDist_ = lowDistRepCount_ = 0;
    ppm_.reset();
    filters_.clear();
    lastFilter_ = 0;
    pending_.clear();
    return true;
}

// A solid entry that declares a larger dictionary than the stream began with.
bool Rar29Decoder::growWindow(std::uint64_t dictionarySize) {
    std::uint32_t size = windowSizeFor(dictionarySize);
    if (size <= windowSize_) return true;
    std::unique_ptr<std::uint8_t, FreeDeleter> bigger(static_cast<std::uint8_t*>(std::calloc(size, 1)));
    if (!bigger) return false;
    std::uint64_t keep = std::min<std::uint64_t>(pos_, windowSize_);
    copyRingSpan(window_.get(), windowSize_, bigger.get(), size, pos_ - keep, pos_);
    window_ = std::move(bigger);
    windowSize_ = size;
    mask_ = size - 1;
    flushAt_ = size / 2;
    return true;
}

Result Rar29Decoder::decodeEntry(PackedInput& in, UnpackedOutput& out, const EntryParams& entry, Start start) {
    BitReader& br = reader_.start(in);
    br_ = &br;
    out_ = &out;

    if (start == Start::Fresh) {
        if (!resetState(entry.dictionarySize)) return Result::NoMemory;
    } else {
        if (!growWindow(entry.dictionarySize)) return Result::NoMemory;
    }
    declared_ = entry.unpackedSize;
    entryStart_ = pos_;
    written_ = pos_;
    flushPos_ = pos_ + flushAt_;
    rawWritten_ = emitted_ = 0;
    blocks_.clear();
    pending_.clear();

    if (!br.hasBits(1)) return declared_ == 0 ? Result::Ok : Result::BadData;

    Step step = Step::Continue;
    // A PPM block's range coder cannot run on into a new entry's bytes, so such an entry
    // always opens with a block header.
    if (start == Start::Fresh || !tablesRead_ || ppmMode_) step = readTables();
    while (step == Step::Continue) step = ppmMode_ ? ppmRun() : lzRun();

    if (step == Step::EndOfEntry || step == Step::Truncated) step = flush();
    if (step == Step::Continue && !blocks_.flush(toOutput())) step = Step::Aborted;
    written_ = pos_;
    pending_.clear();
    br_ = nullptr;
    out_ = nullptr;

    switch (step) {
        case Step::Continue: break;
        case Step::NoMemory: return Result::NoMemory;
        case Step::Aborted: return Result::Aborted;
        default: return Result::BadData;
    }
    bool known = declared_ != UINT64_MAX;
    if (known && rawWritten_ != declared_) return Result::BadData;
    return Result::Ok;
}

// ---- output ----

bool Rar29Decoder::emit(const std::uint8_t* data, std::size_t n) {
    rawWritten_ += n;
    if (emitted_ >= declared_ || n == 0) return true;
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, declared_ - emitted_));
    emitted_ += n;
    return blocks_.put(data, n, toOutput());
}

bool Rar29Decoder::emitWindow(std::uint64_t from, std::uint64_t to) {
    return forEachRingPiece(window_.get(), windowSize_, from, to,
                            [this](const std::uint8_t* piece, std::size_t n) { return emit(piece, n); });
}

// Writes out what the window holds, running each pending filter once its whole block is
// there; a filter still short of data holds the output back at its start.
Rar29Decoder::Step Rar29Decoder::flush() {
    std::uint64_t border = written_;
    bool blocked = false;
    for (std::size_t i = 0; i < pending_.size() && !blocked; ++i) {
        PendingFilter& f = pending_[i];
        if (f.done || f.start < border || f.start >= pos_) continue;
        if (border != f.start) {
            if (!emitWindow(border, f.start)) return Step::Aborted;
            border = f.start;
        }
        if (f.length > pos_ - border) {
            // Nothing more can go out before this block is complete; a block the window cannot
            // hold whole never will be.
            if (f.length > windowSize_ - kWindowMargin) return Step::BadData;
            blocked = true;
            flushPos_ = f.start + f.length;
            break;
        }
        if (!filterMem_) {
            try {
                filterMem_ = std::make_unique<FilterMemory>();
            } catch (const std::bad_alloc&) {
                return Step::NoMemory;
            }
        }
        std::uint8_t* mem = filterMem_->data();
        std::uint32_t copy = std::min<std::uint32_t>(f.length, FilterMemory::kSize);
        copyFromRing(window_.get(), windowSize_, f.start, f.start + copy, mem);
        std::uint32_t outPos = 0, outSize = 0;
        f.r[6] = static_cast<std::uint32_t>(rawWritten_);
        filterMem_->run(f.kind, f.r, outPos, outSize);
        f.done = true;
        // Filters stacked on the same block take the previous one's output.
        while (i + 1 < pending_.size()) {
            PendingFilter& next = pending_[i + 1];
            if (next.done || next.start != f.start || next.length != outSize) break;
            std::memmove(mem, mem + outPos, outSize);
            next.r[6] = static_cast<std::uint32_t>(rawWritten_);
            filterMem_->run(next.kind, next.r, outPos, outSize);
            next.done = true;
            ++i;
        }
        if (!emit(mem + outPos, outSize)) return Step::Aborted;
        border = f.start + f.length;
    }
    if (!blocked) {
        if (!emitWindow(border, pos_)) return Step::Aborted;
        border = pos_;
        flushPos_ = pos_ + flushAt_;
    }
    written_ = border;
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](const PendingFilter& f) { return f.done; }),
                   pending_.end());
    // Data held back behind a filter must not be overwritten by what the window takes next.
    if (pos_ - written_ > windowSize_ - kWindowMargin) return Step::BadData;
    return Step::Continue;
}

// ---- filters ----

namespace {

// A number in a filter definition: 4, 8 (or a negative 8), 16 or 32 bits after a 2-bit selector.
std::uint32_t definitionNumber(BitReader& in) {
    std::uint32_t v = in.peek(16);
    switch (v & 0xC000) {
        case 0:
            in.skip(6);
            return (v >> 10) & 0xF;
        case 0x4000:
            if ((v & 0x3C00) == 0) {
                in.skip(14);
                return 0xFFFFFF00u | ((v >> 2) & 0xFF);
            }
            in.skip(10);
            return (v >> 6) & 0xFF;
        case 0x8000:
            in.skip(2);
            return in.bits(16);
        default: {
            in.skip(2);
            std::uint32_t hi = in.bits(16);
            return hi << 16 | in.bits(16);
        }
    }
}

// The format's limit on how far a definition may be read.
bool definitionOverflow(const BitReader& in, std::size_t bytes) { return (in.position() >> 3) + bytes >= 0x8000; }

}  // namespace

Rar29Decoder::Step Rar29Decoder::addFilter(unsigned firstByte, const std::vector<std::uint8_t>& code) {
    // Past its bytes a definition reads as zeros, as the bit reader gives them.
    MemoryInput bytes(code.data(), code.size());
    BitReader& in = definitionReader_.start(bytes);
    std::size_t index;
    if (firstByte & 0x80) {
        std::uint32_t n = definitionNumber(in);
        if (n == 0) {
            filters_.clear();
            pending_.clear();
            lastFilter_ = 0;
            index = 0;
        } else {
            index = n - 1;
        }
    } else {
        index = lastFilter_;
    }
    if (index > filters_.size()) return Step::BadData;
    lastFilter_ = index;
    bool isNew = index == filters_.size();
    if (isNew) {
        if (index >= kMaxFilters) return Step::BadData;
        filters_.emplace_back();
    } else {
        ++filters_[index].execCount;
    }
    FilterDef& def = filters_[index];

    PendingFilter f{};
    std::uint32_t start = definitionNumber(in);
    if (firstByte & 0x40) start += 258;
    f.start = pos_ + start;
    if (firstByte & 0x20) {
        f.length = definitionNumber(in);
        def.lastLength = f.length;
    } else {
        f.length = def.lastLength;
    }
    f.r[3] = FilterMemory::kGlobalAddr;
    f.r[4] = f.length;
    f.r[5] = def.execCount;
    if (firstByte & 0x10) {
        unsigned mask = in.bits(7);
        for (int i = 0; i < 7; ++i)
            if (mask & (1u << i)) f.r[i] = definitionNumber(in);
    }
    if (isNew) {
        std::uint32_t size = definitionNumber(in);
        if (size == 0 || size >= 0x10000) return Step::BadData;
        std::vector<std::uint8_t> program(size);
        for (auto& b : program) {
            if (definitionOverflow(in, 3)) return Step::BadData;
            b = static_cast<std::uint8_t>(in.bits(8));
        }
        // Only the filters RAR itself writes are run; any other program is refused.
        if (!identifyFilter(program.data(), program.size(), def.kind)) return Step::BadData;
    }
    f.kind = def.kind;
    // User data for the program's global area: the standard filters take none, but a
    // definition that declares more than the area holds is corrupt.
    if (firstByte & 8) {
        if (definitionOverflow(in, 3)) return Step::BadData;
        std::uint32_t size = definitionNumber(in);
        if (size > FilterMemory::kGlobalSize - FilterMemory::kFixedGlobalSize) return Step::BadData;
    }
    if (pending_.size() >= kMaxPendingFilters) return Step::BadData;
    pending_.push_back(std::move(f));
    return Step::Continue;
}

void Rar29Decoder::copyString(std::uint32_t length, std::uint32_t distance) {
    std::uint8_t* win = window_.get();
    std::uint32_t dst = static_cast<std::uint32_t>(pos_ & mask_);
    std::uint32_t src = static_cast<std::uint32_t>((pos_ - distance) & mask_);
    pos_ += length;
    std::uint32_t size = mask_ + 1;
    std::uint32_t gap = (dst - src) & mask_;
    if (dst + length <= size && src + length <= size) {
        if (gap >= length && gap <= size - length) {
            std::memcpy(win + dst, win + src, length);
        } else {
            for (std::uint32_t i = 0; i < length; ++i) win[dst + i] = win[src + i];
        }
        return;
    }
    for (std::uint32_t i = 0; i < length; ++i) win[(dst + i) & mask_] = win[(src + i) & mask_];
}

}  // namespace rar29
}  // namespace unrar
