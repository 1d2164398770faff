/*
 * Compresses one entry into a RAR 5.0 stream by greedy parsing. At each position it tries the four
 * repeat distances, then walks a chain of earlier positions with the same four-byte hash, and
 * takes a repeat, a new match or literals. Each op is queued and its symbols counted. After
 * blockSize unpacked bytes, emitBlock turns the counts into Huffman tables and writes the block
 * through StreamWriter. Positions count from the stream's start and carry on across solid calls,
 * together with the buffer, hash chains and repeat distances, until reset clears them.
 */
#include "rar5_encoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "huffman_lengths.h"

namespace rar5test {

namespace {

constexpr std::uint32_t kMaxLength = 4097;  // the longest length one slot codes
constexpr std::uint32_t kMinLength = 4;     // what the hash of 4 bytes finds
constexpr std::uint32_t kMinRepeat = 3;
constexpr int kMaxCodeBits = 15;


// The destination must have room for all N lengths.
template <std::size_t N>
void lengthsInto(const std::array<std::uint32_t, N>& frequencies, std::uint8_t* lengths) {
    auto l = rartest::huffmanLengths(frequencies.data(), static_cast<int>(N), kMaxCodeBits);
    std::copy(l.begin(), l.end(), lengths);
}

}  // namespace

// The buffer holds two windows, so after compacting there is still a full window behind pos and
// about as much again for new data.
Encoder::Encoder(const EncoderOptions& options) : options_(options) {
    if (options.dictionaryLog < 17 || options.dictionaryLog > 31) throw std::invalid_argument("dictionary size");
    window_ = std::size_t{1} << options.dictionaryLog;
    // About 8 positions of a full window per chain.
    hashBits_ = static_cast<int>(std::clamp(options.dictionaryLog, 17u, 23u)) - 3;
    bufSize_ = 2 * window_;
    buf_ = std::make_unique_for_overwrite<std::uint8_t[]>(bufSize_);
    head_.assign(std::size_t{1} << hashBits_, 0);
    prev_ = std::make_unique_for_overwrite<std::uint32_t[]>(window_);
}

// Reads the 4 bytes at pos, which must already be in the buffer, and keeps the top hashBits_ bits
// of their product with an odd constant.
std::uint32_t Encoder::hash(std::uint64_t pos) const {
    std::uint32_t v;
    std::memcpy(&v, buf_.get() + (pos - base_), 4);
    return (v * 2654435761u) >> (32 - hashBits_);
}

// prev_ is left as it is: its slots are reached only through head_, which is cleared here.
// emitBlock has already emptied the op list and the counts.
void Encoder::reset() {
    base_ = end_ = 0;
    std::fill(head_.begin(), head_.end(), 0);
    old_.fill(0);
    lastLength_ = 0;
}

// taken is how much of this entry is already buffered, since end_ counts from the stream's start;
// nothing happens once all of it is in.
void Encoder::fill(std::uint64_t pos, std::string_view data, std::uint64_t entryStart) {
    std::uint64_t taken = end_ - entryStart;
    if (taken == data.size()) return;
    std::size_t room = bufSize_ - static_cast<std::size_t>(end_ - base_);
    if (room < kMaxLength) {
        // Only the window behind pos is still needed.
        std::uint64_t keep = std::max(base_, pos > window_ ? pos - window_ : 0);
        std::memmove(buf_.get(), buf_.get() + (keep - base_), static_cast<std::size_t>(end_ - keep));
        base_ = keep;
        room = bufSize_ - static_cast<std::size_t>(end_ - base_);
    }
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(room, data.size() - taken));
    std::memcpy(buf_.get() + (end_ - base_), data.data() + taken, n);
    end_ += n;
}

// Compares 8 bytes at a time. On a difference, the trailing zero bits of the XOR divided by 8 give
// the first differing byte, which holds where these loads are little-endian. For example, a
// difference in bits 16 to 23 means 2 more bytes match.
std::uint32_t Encoder::matchLength(std::uint64_t pos, std::uint64_t from, std::uint32_t limit) const {
    const std::uint8_t* a = buf_.get() + (pos - base_);
    const std::uint8_t* b = buf_.get() + (from - base_);
    std::uint32_t n = 0;
    for (; n + 8 <= limit; n += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + n, 8);
        std::memcpy(&y, b + n, 8);
        if (x != y) return n + static_cast<std::uint32_t>(std::countr_zero(x ^ y)) / 8;
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

// Puts pos at the front of its hash's chain. head_ stores pos + 1 so that 0 means none, and prev_
// is a ring of window_ slots, so a slot older than a window is overwritten.
void Encoder::insert(std::uint64_t pos) {
    std::uint32_t h = hash(pos);
    prev_[static_cast<std::size_t>(pos) & (window_ - 1)] = head_[h];
    head_[h] = static_cast<std::uint32_t>(pos + 1);
}

// Main-table symbols are 0 to 255 for literals, 257 for repeat-last, 258 to 261 for repeat k, and
// 262 on for a new match's length slot. A match's length is coded less lengthBonus of its
// distance.
void Encoder::add(const Op& op) {
    ops_.push_back(op);
    switch (op.kind) {
        case OpKind::Literal:
            ++mainFreq_[op.index];
            break;
        case OpKind::Match: {
            ++mainFreq_[static_cast<std::size_t>(262 + lengthCode(op.length - lengthBonus(op.distance)).slot)];
            DistanceCode d = distanceCode(op.distance);
            ++distFreq_[static_cast<std::size_t>(d.slot)];
            if (d.low >= 0) ++lowFreq_[static_cast<std::size_t>(d.low)];
            break;
        }
        case OpKind::Repeat:
            ++mainFreq_[258u + op.index];
            ++repFreq_[static_cast<std::size_t>(lengthCode(op.length).slot)];
            break;
        case OpKind::RepeatLast:
            ++mainFreq_[257];
            break;
    }
}

// The tables come from the counts of exactly the ops written after them. The counts are reset
// afterwards for the next block.
void Encoder::emitBlock(StreamWriter& w, bool last) {
    Tables t;
    lengthsInto(mainFreq_, t.main());
    lengthsInto(distFreq_, t.dist());
    lengthsInto(lowFreq_, t.lowDist());
    lengthsInto(repFreq_, t.repLen());
    w.beginBlock(t);
    for (const Op& op : ops_) {
        switch (op.kind) {
            case OpKind::Literal: w.literal(op.index); break;
            case OpKind::Match: w.match(op.length, op.distance); break;
            case OpKind::Repeat: w.repeat(op.index, op.length); break;
            case OpKind::RepeatLast: w.repeatLast(); break;
        }
    }
    w.endBlock({.last = last});
    ops_.clear();
    mainFreq_.fill(0);
    distFreq_.fill(0);
    lowFreq_.fill(0);
    repFreq_.fill(0);
}

// A non-solid call starts from an empty window; a solid one appends at end_.
std::string Encoder::compress(std::string_view data, bool solid) {
    if (!solid) reset();
    if (data.empty()) return {};
    const std::uint64_t start = end_;
    const std::uint64_t stop = start + data.size();
    // Chains keep positions in 32 bits.
    if (stop >= 0xFFFFFFFFu) throw std::length_error("stream too long for the encoder");
    StreamWriter w;
    std::uint64_t blockStart = start;
    std::uint32_t misses = 0;
    for (std::uint64_t pos = start; pos < stop;) {
        // Refill whenever the buffer does not reach as far as the longest match from pos could
        // need.
        if (end_ < std::min<std::uint64_t>(stop, pos + kMaxLength)) fill(pos, data, start);
        const auto limit = static_cast<std::uint32_t>(std::min<std::uint64_t>(kMaxLength, stop - pos));
        // reach is the farthest back a match may look: the window, or less when fewer bytes are
        // buffered behind pos.
        const std::uint64_t reach = std::min<std::uint64_t>(window_, pos - base_);

        std::uint32_t repLength = 0;
        int rep = 0;
        // Takes the longest match over the four repeat distances; on equal lengths the lowest k
        // wins.
        for (int k = 0; k < 4; ++k) {
            std::uint64_t d = old_[static_cast<std::size_t>(k)];
            if (d == 0 || d > reach) continue;
            std::uint32_t n = matchLength(pos, pos - d, limit);
            if (n > repLength) {
                repLength = n;
                rep = k;
            }
        }

        std::uint32_t length = 0;
        std::uint64_t distance = 0;
        if (limit >= kMinLength) {
            std::uint32_t candidate = head_[hash(pos)];
            // A stale ring slot can point at a later position or one out of reach; either one ends
            // the walk.
            for (int depth = options_.chainDepth; candidate != 0 && depth > 0; --depth) {
                std::uint64_t from = candidate - 1u;
                if (from >= pos || pos - from > reach) break;
                std::uint64_t d = pos - from;
                // A candidate can only beat the best so far if it also agrees at byte `length`,
                // which is checked before the full compare.
                if (length < limit && at(from + length) == at(pos + length)) {
                    std::uint32_t n = matchLength(pos, from, limit);
                    // The farthest distances need a length of 5 to be coded at all.
                    if (n > length && (n > kMinLength || d <= 0x40000)) {
                        length = n;
                        distance = d;
                        if (n >= std::min(limit, options_.niceLength)) break;
                    }
                }
                candidate = prev_[static_cast<std::size_t>(from) & (window_ - 1)];
            }
        }

        Op op{OpKind::Literal, at(pos), 1, 0};
        // A repeat wins unless the new match is longer by two or more: a repeat of 5 beats a match
        // of 6 but not one of 7.
        if (repLength >= kMinRepeat && repLength + 1 >= length) {
            std::uint64_t d = old_[static_cast<std::size_t>(rep)];
            // The same distance as last time with the same length is coded as repeat-last, and the
            // repeat state stays unchanged.
            if (rep == 0 && repLength == lastLength_) {
                op = {OpKind::RepeatLast, 0, repLength, d};
            } else {
                op = {OpKind::Repeat, static_cast<std::uint8_t>(rep), repLength, d};
                // Distance k moves to the front and the ones before it shift back one place, as
                // the decoder does.
                for (int k = rep; k > 0; --k) old_[static_cast<std::size_t>(k)] = old_[static_cast<std::size_t>(k - 1)];
                old_[0] = d;
                lastLength_ = repLength;
            }
        } else if (length >= kMinLength) {
            op = {OpKind::Match, 0, length, distance};
            // A new match pushes out the oldest of the four distances.
            for (int k = 3; k > 0; --k) old_[static_cast<std::size_t>(k)] = old_[static_cast<std::size_t>(k - 1)];
            old_[0] = distance;
            lastLength_ = length;
        }
        // Where nothing matches for a while, look less and less often (data that does not
        // compress would otherwise cost a chain walk per byte).
        std::uint64_t next = pos + op.length;
        // Every 16 misses in a row skip one more byte, up to 63: after 32 misses, next is pos + 3.
        // Skipped bytes are neither searched nor hashed.
        if (op.kind == OpKind::Literal) {
            ++misses;
            next = std::min<std::uint64_t>(stop, pos + 1 + std::min(misses / 16, 63u));
        } else {
            misses = 0;
        }
        // Hashing reads 4 bytes, so the last 3 bytes of the data are never inserted.
        if (pos + 4 <= stop) insert(pos);
        if (op.kind != OpKind::Literal) {
            for (std::uint64_t q = pos + 1; q < next && q + 4 <= stop; ++q) insert(q);
        }
        add(op);
        // Skipped bytes are still written, one literal each.
        for (std::uint64_t q = pos + 1; op.kind == OpKind::Literal && q < next; ++q) add(Op{OpKind::Literal, at(q), 1, 0});
        pos = next;
        // Blocks end only after an op, so a block can exceed blockSize by up to one op; the block
        // that reaches stop is marked last.
        if (pos - blockStart >= options_.blockSize) {
            emitBlock(w, pos == stop);
            blockStart = pos;
        }
    }
    // Whatever is left becomes the last block; when the loop's block already ended at stop,
    // nothing is left.
    if (!ops_.empty()) emitBlock(w, true);
    const auto& bytes = w.bytes();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace rar5test
