// The RAR 5.0 decompressor: LZ matches over a sliding dictionary, coded with four Huffman tables
// that blocks may replace, and filters that undo the packer's transforms on the output.
#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

#include "bitreader.h"
#include "block.h"
#include "decoder.h"
#include "filters.h"
#include "window.h"

namespace unrar {
namespace rar50 {
namespace {

constexpr std::uint64_t kUnknownSize = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kMaxDictionary = std::uint64_t{1} << 32;
constexpr std::size_t kMinWindow = std::size_t{1} << 18;
// More than the longest match (4100 bytes), so the ring never overwrites bytes not yet flushed.
constexpr std::size_t kWindowMargin = 8192;
constexpr std::size_t kMaxFlush = std::size_t{4} << 20;
constexpr std::uint32_t kMaxFilterLength = 0x400000;
constexpr std::size_t kMaxPendingFilters = 8192;

std::uint64_t addCapped(std::uint64_t a, std::uint64_t b) {
    return b > kUnknownSize - a ? kUnknownSize : a + b;
}

std::uint32_t readLength(BitReader& br, int slot) {
    if (slot < 8) return 2 + static_cast<std::uint32_t>(slot);
    int extra = slot / 4 - 1;
    return 2 + ((4u | (static_cast<std::uint32_t>(slot) & 3)) << extra) + br.bits(extra);
}

// 0 (never a valid distance) when the low bits' code is unused.
std::uint64_t readDistance(BitReader& br, int slot, const HuffmanDecoder& lowDistance) {
    if (slot < 4) return 1 + static_cast<std::uint64_t>(slot);
    int extra = slot / 2 - 1;
    std::uint64_t distance = 1 + (std::uint64_t{2u | (static_cast<std::uint32_t>(slot) & 1)} << extra);
    if (extra < 4) return distance + br.bits(extra);
    if (extra > 36) {  // RAR 7 only: more bits than one read gives
        distance += std::uint64_t{br.bits(extra - 36)} << 36;
        extra = 36;
    }
    if (extra > 4) distance += std::uint64_t{br.bits(extra - 4)} << 4;
    int low = lowDistance.decode(br);
    return low < 0 ? 0 : distance + static_cast<std::uint64_t>(low);
}

class Rar50Decoder final : public Decoder {
public:
    Result decode(PackedInput& in, UnpackedOutput& out, const EntryParams& entry) override;

private:
    Result decodeBlocks(BitReader& br, UnpackedOutput& out);
    Result decodeBlock(BitReader& br, std::uint64_t blockEnd, UnpackedOutput& out);
    Result readFilter(BitReader& br, UnpackedOutput& out);
    Result flush(UnpackedOutput& out);
    Result writeWindow(std::uint64_t from, std::uint64_t to, UnpackedOutput& out);

    // Carried from entry to entry of a solid stream.
    Window window_;
    CodeTables tables_;
    bool tablesRead_ = false;
    int distanceCodes_ = kDistanceCodes;
    std::array<std::uint64_t, 4> oldDistances_{};
    std::uint32_t lastLength_ = 0;
    std::uint64_t pos_ = 0;      // bytes produced since the stream began
    std::uint64_t flushed_ = 0;  // bytes handed on (written, or held for a filter)
    std::uint64_t validFrom_ = 0;  // first stream position the ring still holds, when it grew
    bool started_ = false;
    bool broken_ = false;  // the last entry failed: a solid successor cannot be decoded

    // The current entry.
    std::uint64_t entryStart_ = 0;
    std::uint64_t entryEnd_ = 0;
    std::uint64_t flushAt_ = 0;
    std::size_t flushChunk_ = 0;
    std::deque<Filter> filters_;  // waiting for their data, in stream order
    std::uint64_t filtersEnd_ = 0;
    std::vector<std::uint8_t> filterData_;
    std::vector<std::uint8_t> filterScratch_;
};

Result Rar50Decoder::decode(PackedInput& in, UnpackedOutput& out, const EntryParams& entry) {
    if (entry.dictionarySize > kMaxDictionary) return Result::NoMemory;
    if (entry.algorithmVersion > 1) return Result::UnknownFormat;
    if (entry.solid && broken_) return Result::BadData;
    if (!entry.solid || !started_) {
        pos_ = flushed_ = validFrom_ = 0;
        tablesRead_ = false;
        distanceCodes_ = entry.algorithmVersion == 1 ? kExtendedDistanceCodes : kDistanceCodes;
        oldDistances_.fill(0);
        lastLength_ = 0;
    }
    started_ = true;
    broken_ = true;  // until this entry is through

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

    auto br = std::make_unique<BitReader>(in);
    Result r = decodeBlocks(*br, out);
    if (r == Result::Ok) broken_ = false;
    return r;
}

Result Rar50Decoder::decodeBlocks(BitReader& br, UnpackedOutput& out) {
    for (bool first = true;; first = false) {
        BlockHeader header;
        bool good = readBlockHeader(br, header);
        if (br.overrun()) {
            // An entry with nothing to produce may come without any packed data.
            return first && entryEnd_ == entryStart_ ? Result::Ok : Result::BadData;
        }
        if (!good) return badData("bad block header");
        if (header.tables) {
            tablesRead_ = false;
            if (!readTables(br, tables_, distanceCodes_)) return badData("bad Huffman table");
            tablesRead_ = true;
        } else if (!tablesRead_) {
            return badData("block without Huffman tables");
        }
        if (br.position() > header.end || br.overrun()) return Result::BadData;
        if (Result r = decodeBlock(br, header.end, out); r != Result::Ok) return r;
        if (br.overrun()) return Result::BadData;
        if (header.last) break;
    }
    if (Result r = flush(out); r != Result::Ok) return r;
    if (!filters_.empty()) return Result::BadData;
    if (entryEnd_ != kUnknownSize && pos_ != entryEnd_) return Result::BadData;
    return Result::Ok;
}

Result Rar50Decoder::decodeBlock(BitReader& br, std::uint64_t blockEnd, UnpackedOutput& out) {
    std::uint8_t* const win = window_.data();
    const std::size_t mask = window_.mask();
    const std::uint64_t windowSize = window_.size();
    const std::uint64_t end = entryEnd_;
    const std::uint64_t validFrom = validFrom_;
    std::uint64_t pos = pos_;
    std::uint64_t flushAt = flushAt_;

    for (;;) {
        std::uint64_t bit = br.position();
        if (bit >= blockEnd) {
            pos_ = pos;
            return bit == blockEnd ? Result::Ok : Result::BadData;
        }
        if (pos >= flushAt) {
            pos_ = pos;
            // Bytes made from the zeros past a truncated input are never handed on.
            if (br.overrun()) return Result::BadData;
            if (Result r = flush(out); r != Result::Ok) return r;
            flushAt = flushAt_;
        }

        int sym = tables_.main.decode(br);
        if (sym < 256) {
            if (sym < 0 || pos >= end) return Result::BadData;
            win[pos++ & mask] = static_cast<std::uint8_t>(sym);
            continue;
        }
        std::uint32_t length;
        std::uint64_t distance;
        if (sym >= 262) {
            length = readLength(br, sym - 262);
            int slot = tables_.distance.decode(br);
            if (slot < 0) return Result::BadData;
            distance = readDistance(br, slot, tables_.lowDistance);
            // Long distances are never worth a short match, so the code starts higher there.
            if (distance > 0x100) {
                ++length;
                if (distance > 0x2000) {
                    ++length;
                    if (distance > 0x40000) ++length;
                }
            }
            oldDistances_[3] = oldDistances_[2];
            oldDistances_[2] = oldDistances_[1];
            oldDistances_[1] = oldDistances_[0];
            oldDistances_[0] = distance;
            lastLength_ = length;
        } else if (sym == 256) {
            pos_ = pos;
            if (Result r = readFilter(br, out); r != Result::Ok) return r;
            flushAt = flushAt_;
            // Symbols that make no bytes never reach a flush: check for running past the data here.
            if (br.overrun()) return Result::BadData;
            continue;
        } else if (sym == 257) {
            if (lastLength_ == 0) {
                if (br.overrun()) return Result::BadData;
                continue;
            }
            length = lastLength_;
            distance = oldDistances_[0];
        } else {
            int k = sym - 258;
            distance = oldDistances_[k];
            for (; k > 0; --k) oldDistances_[k] = oldDistances_[k - 1];
            oldDistances_[0] = distance;
            int slot = tables_.repeatLength.decode(br);
            if (slot < 0) return Result::BadData;
            length = readLength(br, slot);
            lastLength_ = length;
        }
        if (distance - 1 >= std::min(pos - validFrom, windowSize) || length > end - pos) {
            return Result::BadData;
        }
        window_.copyMatch(pos, length, static_cast<std::size_t>(distance));
        pos += length;
    }
}

Result Rar50Decoder::readFilter(BitReader& br, UnpackedOutput& out) {
    auto number = [&br] {
        int bytes = static_cast<int>(br.bits(2)) + 1;
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= br.bits(8) << (8 * i);
        return v;
    };
    std::uint32_t offset = number();
    std::uint32_t length = number();
    std::uint32_t type = br.bits(3);
    std::uint32_t channels = type == static_cast<std::uint32_t>(FilterType::Delta) ? br.bits(5) + 1 : 0;
    if (type > static_cast<std::uint32_t>(FilterType::Arm) || length > kMaxFilterLength) {
        return Result::BadData;
    }
    if (length == 0) return Result::Ok;
    // A filter covers bytes still to come, after the filters before it, inside the entry.
    std::uint64_t start = pos_ + offset;
    if (start < filtersEnd_ || start + length > entryEnd_) return Result::BadData;
    if (filters_.size() >= kMaxPendingFilters) {
        if (Result r = flush(out); r != Result::Ok) return r;
        if (filters_.size() >= kMaxPendingFilters) return Result::BadData;
    }
    filters_.push_back(Filter{start, length, static_cast<FilterType>(type), channels});
    filtersEnd_ = start + length;
    return Result::Ok;
}

// Hands on every byte produced so far: straight from the window, or gathered for the filter
// that covers it and passed on once that filter's block is whole.
Result Rar50Decoder::flush(UnpackedOutput& out) {
    while (flushed_ < pos_) {
        if (filters_.empty() || filters_.front().start > flushed_) {
            std::uint64_t to = filters_.empty() ? pos_ : std::min(pos_, filters_.front().start);
            if (Result r = writeWindow(flushed_, to, out); r != Result::Ok) return r;
            flushed_ = to;
            continue;
        }
        const Filter& f = filters_.front();
        std::uint64_t fEnd = f.start + f.length;
        std::uint64_t to = std::min(pos_, fEnd);
        if (filterData_.size() < f.length) filterData_.resize(f.length);
        std::uint8_t* dst = filterData_.data() + (flushed_ - f.start);
        const std::size_t mask = window_.mask();
        for (std::uint64_t at = flushed_; at < to;) {
            std::size_t from = static_cast<std::size_t>(at) & mask;
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(to - at, window_.size() - from));
            std::copy_n(window_.data() + from, n, dst);
            dst += n;
            at += n;
        }
        flushed_ = to;
        if (flushed_ == fEnd) {
            const std::uint8_t* result = applyFilter(
                f, filterData_.data(), static_cast<std::uint32_t>(f.start - entryStart_), filterScratch_);
            if (!out.write(result, f.length)) return Result::Aborted;
            filters_.pop_front();
        }
    }
    flushAt_ = flushed_ + flushChunk_;
    return Result::Ok;
}

Result Rar50Decoder::writeWindow(std::uint64_t from, std::uint64_t to, UnpackedOutput& out) {
    const std::size_t mask = window_.mask();
    while (from < to) {
        std::size_t at = static_cast<std::size_t>(from) & mask;
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(to - from, window_.size() - at));
        if (!out.write(window_.data() + at, n)) return Result::Aborted;
        from += n;
    }
    return Result::Ok;
}

}  // namespace
}  // namespace rar50

std::unique_ptr<Decoder> makeRar50Decoder() { return std::make_unique<rar50::Rar50Decoder>(); }

}  // namespace unrar
