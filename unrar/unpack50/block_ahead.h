// A block the calling thread of a two-thread decoding reads itself, ahead of the worker, instead
// of waiting: its packed bytes, its tables, and batches for its symbols, which the window takes
// where the worker's stream says the block was read elsewhere. Reading stops whenever no batch
// is free and goes on once the window has taken one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "batch.h"
#include "bitreader.h"
#include "block.h"
#include "decoder.h"
#include "recorder.h"
#include "symbols.h"
#include "window_output.h"

namespace unrar::rar50 {

class BlockAhead final : private BatchExchange {
public:
    // Bytes read after a block's end along with it: more than one symbol can run past it.
    static constexpr std::size_t kSlack = 16;

    BlockAhead() : recorder_(*this) {}

    // Room for the next block's n packed bytes, from its header's first to kSlack past its end.
    std::uint8_t* bytes(std::size_t n);
    // Takes the block in bytes(). False when its header or tables are bad. A block that brings no
    // tables needs the last ones read (useTables) before it is read.
    bool start(int distanceSymbols);
    bool bringsTables() const { return header_.tables; }
    void useTables(const CodeTables& tables) { symbols_.tables = tables; }

    bool active() const { return reader_ != nullptr; }
    bool finished() const { return finished_; }
    // Reads symbols into the next free batch, until it is full or the block is through.
    void read();
    // Once every batch read so far is applied: reads the rest of the block straight into the
    // window, as one thread would. Its result is the block's.
    Result finishInto(WindowSink& sink);
    bool canRead() const {
        return active() && !finished_ && (taken_ > published_ || taken_ - applied_ < kBatches);
    }
    // The next batch to apply, in order; null when none is ready.
    const Batch* ready() const { return applied_ < published_ ? &batches_[applied_ % kBatches] : nullptr; }
    void applied() { ++applied_; }
    // Lets the block go: read and applied, or given up.
    void clear();

private:
    static constexpr std::size_t kBatches = 4;

    Batch* acquire() override;
    void publish(Batch* batch) override;

    std::array<Batch, kBatches> batches_;
    std::uint64_t published_ = 0;
    std::uint64_t applied_ = 0;
    std::uint64_t taken_ = 0;  // batches handed to the recorder
    std::uint64_t stopAt_ = 0;  // read() stops once this many batches are out
    Recorder recorder_;
    std::vector<std::uint8_t> bytes_;
    std::size_t size_ = 0;
    std::unique_ptr<MemoryInput> input_;
    BitReaderSlot readerSlot_;  // its 64 KiB buffer kept from block to block
    BitReader* reader_ = nullptr;  // in readerSlot_, while a block is read ahead
    SymbolState symbols_;
    BlockHeader header_;
    bool finished_ = false;
};

}  // namespace unrar::rar50
