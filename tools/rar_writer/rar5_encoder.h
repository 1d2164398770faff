// A RAR 5.0 compressor for test and benchmark data: greedy LZ matching over hash chains, with
// the four repeat distances, and Huffman tables of its own for every block. Made to be quick and
// plainly right rather than small.
//
//   rar5test::Encoder encoder({.dictionaryLog = 22});
//   std::string packed = encoder.compress(data, false);  // one entry; solid: true continues
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rar5_stream_writer.h"

namespace rar5test {

struct EncoderOptions {
    unsigned dictionaryLog = 22;  // the window: 1 << dictionaryLog bytes, 17 to 31
    int chainDepth = 8;           // earlier positions tried per position, at most
    std::uint32_t niceLength = 64;  // a match this long ends the search
    std::size_t blockSize = std::size_t{1} << 20;  // unpacked bytes per block
};

class Encoder {
public:
    explicit Encoder(const EncoderOptions& options = {});

    // The packed data of one entry. solid: continues the window and the repeat distances of the
    // entries compressed before, as a solid archive's next entry does.
    std::string compress(std::string_view data, bool solid);

    // The file header's dictionary field: the window is 128 KiB << dictionaryBits().
    unsigned dictionaryBits() const { return options_.dictionaryLog - 17; }

private:
    enum class OpKind : std::uint8_t { Literal, Match, Repeat, RepeatLast };
    struct Op {
        OpKind kind;
        std::uint8_t index;      // Literal: the byte; Repeat: which distance
        std::uint32_t length;
        std::uint64_t distance;
    };

    void reset();
    // Brings more of the entry (data, from stream position entryStart) into the buffer, keeping
    // the window behind pos.
    void fill(std::uint64_t pos, std::string_view data, std::uint64_t entryStart);
    std::uint8_t at(std::uint64_t pos) const { return buf_[static_cast<std::size_t>(pos - base_)]; }
    std::uint32_t hash(std::uint64_t pos) const;
    std::uint32_t matchLength(std::uint64_t pos, std::uint64_t from, std::uint32_t limit) const;
    void insert(std::uint64_t pos);
    void add(const Op& op);
    void emitBlock(StreamWriter& w, bool last);

    EncoderOptions options_;
    std::size_t window_;
    int hashBits_;
    std::size_t bufSize_;
    std::unique_ptr<std::uint8_t[]> buf_;  // stream bytes from base_ on: the window and what follows
    std::uint64_t base_ = 0;
    std::uint64_t end_ = 0;  // stream position after the last byte in buf_
    std::vector<std::uint32_t> head_;  // per hash: the latest position + 1, 0 for none
    // Per position (a ring): the one before with the same hash. Read only where written.
    std::unique_ptr<std::uint32_t[]> prev_;

    // Repeat state, as the decoder keeps it.
    std::array<std::uint64_t, 4> old_{};
    std::uint32_t lastLength_ = 0;

    // The current block.
    std::vector<Op> ops_;
    std::array<std::uint32_t, kMain> mainFreq_{};
    std::array<std::uint32_t, kDist> distFreq_{};
    std::array<std::uint32_t, kLowDist> lowFreq_{};
    std::array<std::uint32_t, kRepLen> repFreq_{};
};

}  // namespace rar5test
