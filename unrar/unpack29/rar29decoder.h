// The unpack version 2.9 decoder (RAR 3.x and 4.x): LZ blocks and PPMd blocks over one sliding
// window, with the standard filters applied as the window is written out.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bitreader.h"
#include "block_gatherer.h"
#include "decoder.h"
#include "filters29.h"
#include "huffman.h"
#include "ppmd29.h"

namespace unrar::rar29 {

// The four code tables of an LZ block, in the order their bit lengths come.
inline constexpr int kMainSymbols = 299;  // 256 literals, then the codes below
inline constexpr int kDistanceSymbols = 60;
inline constexpr int kLowDistanceSymbols = 17;  // the low 4 bits of far distances, and a repeat
inline constexpr int kRepeatSymbols = 28;       // lengths of matches at an old distance
inline constexpr int kTableSize = kMainSymbols + kDistanceSymbols + kLowDistanceSymbols + kRepeatSymbols;

// The main table's codes above the literals.
inline constexpr int kEndOfBlock = 256;    // new tables, or the entry's end, follow
inline constexpr int kFilterCode = 257;    // a filter definition follows
inline constexpr int kRepeatLast = 258;    // the last match again
inline constexpr int kOldDistance = 259;   // 259-262: a match at one of the four last distances
inline constexpr int kShortMatch = 263;    // 263-270: 2 bytes at a short distance
inline constexpr int kLengthSlot = 271;    // 271-298: a match at a new distance

class Rar29Decoder final : public Decoder {
private:
    Result decodeEntry(PackedInput& in, UnpackedOutput& out, const EntryParams& entry, Start start) override;

    enum class Step { Continue, EndOfEntry, Truncated, BadData, NoMemory, Aborted };

    struct FilterDef {
        FilterKind kind = FilterKind::E8;
        std::uint32_t lastLength = 0;
        std::uint32_t execCount = 0;
    };
    struct PendingFilter {
        FilterKind kind;
        std::uint64_t start;  // absolute window position
        std::uint32_t length;
        std::uint32_t r[7];
        bool done = false;
    };

    bool resetState(std::uint64_t dictionarySize);
    bool growWindow(std::uint64_t dictionarySize);
    static std::uint32_t windowSizeFor(std::uint64_t dictionarySize);

    // Blocks.
    Step readTables();
    Step lzRun();
    Step ppmRun();
    Step readEndOfBlock();
    Step readFilterLz();
    Step readFilterPpm();
    Step addFilter(unsigned firstByte, const std::vector<std::uint8_t>& code);

    void copyString(std::uint32_t length, std::uint32_t distance);
    void insertOldDist(std::uint32_t distance) {
        oldDist_[3] = oldDist_[2];
        oldDist_[2] = oldDist_[1];
        oldDist_[1] = oldDist_[0];
        oldDist_[0] = distance;
    }
    bool probing() const { return pos_ - entryStart_ >= declared_; }

    // Output.
    Step flush();
    bool emitWindow(std::uint64_t from, std::uint64_t to);
    bool emit(const std::uint8_t* data, std::size_t n);
    auto toOutput() {
        return [this](const std::uint8_t* data, std::size_t n) { return out_->write(data, n); };
    }

    // Window: zeroed pages from calloc, so a fresh window costs no writes.
    struct FreeDeleter {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint8_t, FreeDeleter> window_;
    std::uint32_t windowSize_ = 0;
    std::uint32_t mask_ = 0;
    std::uint64_t pos_ = 0;      // bytes produced since the stream started
    std::uint64_t written_ = 0;  // of those, bytes passed on (or dropped by a filter)
    std::uint64_t flushAt_ = 0;   // how much to gather before writing out
    std::uint64_t flushPos_ = 0;  // where the next write-out is due

    BitReaderSlot reader_;
    BitReaderSlot definitionReader_;  // a filter's definition, read while the entry's reader waits

    // Current entry.
    BitReader* br_ = nullptr;
    UnpackedOutput* out_ = nullptr;
    std::uint64_t entryStart_ = 0;
    std::uint64_t declared_ = 0;
    std::uint64_t rawWritten_ = 0;  // bytes the entry's output took, as filters count them
    std::uint64_t emitted_ = 0;     // bytes given to out_, never more than declared_
    // Pieces shorter than this are gathered; most pieces are longer and go out as they are.
    static constexpr std::size_t kMinBlock = 64 * 1024;
    BlockGatherer blocks_{kMinBlock};

    // State carried across solid entries.
    bool tablesRead_ = false;
    bool ppmMode_ = false;
    int ppmEsc_ = 2;
    HuffmanDecoder main_, distances_, lowDistances_, repeats_;
    std::uint8_t oldTable_[kTableSize]{};
    std::uint32_t oldDist_[4]{};
    std::uint32_t lastDist_ = 0, lastLength_ = 0;
    std::uint32_t prevLowDist_ = 0, lowDistRepCount_ = 0;
    PpmModel ppm_;
    std::vector<FilterDef> filters_;
    std::size_t lastFilter_ = 0;
    std::vector<PendingFilter> pending_;
    std::unique_ptr<FilterMemory> filterMem_;  // made when the first filter runs
};

}  // namespace unrar::rar29
