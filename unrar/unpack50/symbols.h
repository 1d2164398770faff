// RAR 5.0 compressed data read down to its symbols: block headers, code tables, literals,
// matches with their lengths and distances worked out, repeats of recent distances, and filter
// records. A sink takes the symbols in stream order; the window, the recent distances, the
// filters' effect and the output are the sink's. So a block's symbols can be read knowing only
// its tables.
//
// A sink has:
//   Result symbol(const BitReader&)  before every symbol is read
//   Result literal(std::uint8_t)
//   Result match(std::uint32_t length, std::uint64_t distance)  a new distance (0: never valid)
//   Result repeat(int k, std::uint32_t length)  the k-th most recent distance (0 to 3)
//   Result repeatLast(const BitReader&)  the last length at the latest distance; a symbol that
//                                       makes nothing when there is no length yet
//   Result filter(const FilterRecord&)
//   bool readsHere(const BlockHeader&)  as a block's symbols begin: false to skip them (another
//                                       reader reads that block)
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "bitreader.h"
#include "block.h"
#include "decoder.h"
#include "filters.h"

namespace unrar::rar50 {

// What the reading side carries from entry to entry of a solid stream.
struct SymbolState {
    CodeTables tables;
    bool tablesRead = false;
    int distanceSymbols = kDistanceSymbols;
    // Inside a block's symbols, where each read and each fault belongs to a symbol that has
    // begun; outside, among block headers and tables.
    bool inSymbols = false;
    // A few words on the last fault among block headers and tables; null when none was named.
    const char* fault = nullptr;

    void reset(int algorithmVersion) {
        tablesRead = false;
        distanceSymbols = algorithmVersion == 1 ? kExtendedDistanceSymbols : kDistanceSymbols;
    }
};

// A filter as the stream gives it: it starts `offset` bytes after the current position.
struct FilterRecord {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;  // at most kMaxFilterLength
    FilterType type = FilterType::Delta;
    std::uint32_t channels = 0;  // Delta only: 1 to 32
};

inline constexpr std::uint32_t kMaxFilterLength = 0x400000;

namespace detail {

inline std::uint32_t readLength(BitReader& br, int slot) {
    if (slot < 8) return 2 + static_cast<std::uint32_t>(slot);
    int extra = slot / 4 - 1;
    return 2 + ((4u | (static_cast<std::uint32_t>(slot) & 3)) << extra) + br.bits(extra);
}

// 0 (never a valid distance) when the low bits' code is unused.
inline std::uint64_t readDistance(BitReader& br, int slot, const HuffmanDecoder& lowDistance) {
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

// False for a type or a length the format does not have.
inline bool readFilter(BitReader& br, FilterRecord& f) {
    auto number = [&br] {
        int bytes = static_cast<int>(br.bits(2)) + 1;
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= br.bits(8) << (8 * i);
        return v;
    };
    f.offset = number();
    f.length = number();
    std::uint32_t type = br.bits(3);
    f.channels = type == static_cast<std::uint32_t>(FilterType::Delta) ? br.bits(5) + 1 : 0;
    if (type > static_cast<std::uint32_t>(FilterType::Arm) || f.length > kMaxFilterLength) return false;
    f.type = static_cast<FilterType>(type);
    return true;
}

// The loop keeps its own copy of the sink, which it can hold in registers (stores into the
// window could alias anything reached through a reference).
template <class Sink>
Result readBlock(BitReader& br, SymbolState& state, std::uint64_t blockEnd, Sink& out) {
    Sink sink = out;
    const CodeTables& tables = state.tables;
    auto leave = [&](Result r) {
        out = sink;
        return r;
    };
    state.inSymbols = true;
    for (;;) {
        std::uint64_t bit = br.position();
        if (bit >= blockEnd) {
            state.inSymbols = false;
            return leave(bit == blockEnd ? Result::Ok : Result::BadData);
        }
        if (Result r = sink.symbol(br); r != Result::Ok) return leave(r);

        int sym = tables.main.decode(br);
        if (sym < 256) {
            if (sym < 0) return leave(Result::BadData);
            if (Result r = sink.literal(static_cast<std::uint8_t>(sym)); r != Result::Ok) return leave(r);
        } else if (sym >= kLengthSlot) {
            std::uint32_t length = readLength(br, sym - kLengthSlot);
            int slot = tables.distance.decode(br);
            if (slot < 0) return leave(Result::BadData);
            std::uint64_t distance = readDistance(br, slot, tables.lowDistance);
            if (distance > kNearDistance) {
                ++length;
                if (distance > kFarDistance) {
                    ++length;
                    if (distance > kVeryFarDistance) ++length;
                }
            }
            if (Result r = sink.match(length, distance); r != Result::Ok) return leave(r);
        } else if (sym == kFilterCode) {
            FilterRecord f;
            if (!readFilter(br, f)) return leave(Result::BadData);
            if (Result r = sink.filter(f); r != Result::Ok) return leave(r);
            // Symbols that make no bytes never reach a flush: check for running past the data here.
            if (br.overrun()) return leave(Result::BadData);
        } else if (sym == kRepeatLast) {
            if (Result r = sink.repeatLast(br); r != Result::Ok) return leave(r);
        } else {
            int slot = tables.repeatLength.decode(br);
            if (slot < 0) return leave(Result::BadData);
            if (Result r = sink.repeat(sym - kOldDistance, readLength(br, slot)); r != Result::Ok) return leave(r);
        }
    }
}

}  // namespace detail

// Reads an entry's blocks through the last one; Ok once they are through (the sink then checks
// what they made), else the first fault. An entry with nothing to produce may come without data.
template <class Sink>
Result readBlocks(BitReader& br, SymbolState& s, Sink& sink, bool emptyEntry) {
    s.inSymbols = false;
    for (bool first = true;; first = false) {
        BlockHeader header;
        bool good = readBlockHeader(br, header);
        if (br.overrun()) return first && emptyEntry ? Result::Ok : Result::BadData;
        auto fault = [&s](const char* what) {
            s.fault = what;
            return Result::BadData;
        };
        if (!good) return fault("bad block header");
        if (header.tables) {
            s.tablesRead = false;
            if (!readTables(br, s.tables, s.distanceSymbols)) return fault("bad Huffman table");
            s.tablesRead = true;
        } else if (!s.tablesRead) {
            return fault("block without Huffman tables");
        }
        if (br.position() > header.end || br.overrun()) return Result::BadData;
        if (sink.readsHere(header)) {
            if (Result r = detail::readBlock(br, s, header.end, sink); r != Result::Ok) return r;
        } else {
            for (std::uint64_t left; (left = header.end - br.position()) != 0;)
                br.skip(static_cast<int>(std::min<std::uint64_t>(left, 32)));
        }
        if (br.overrun()) return Result::BadData;
        if (header.last) return Result::Ok;
    }
}

}  // namespace unrar::rar50
