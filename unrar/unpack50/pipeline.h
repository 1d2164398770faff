// RAR 5.0 on two threads: a worker reads the symbols of the blocks ahead into batches while the
// calling thread applies them to the window, runs the filters, and hands the output on. When it
// would wait for the worker, the calling thread reads the block after the worker's itself
// (block_ahead.h), which the worker then skips: block headers tell where each block begins and
// which tables it uses, and the recent distances are resolved as the window takes the symbols.
//
// Only the calling thread touches the packed input and the output, so every callback stays on
// it, in the order one thread would make them: input is read ahead only where reading has no
// effect that could be seen (PackedInput::readableAhead); any other read waits until the calling
// thread has applied everything read before it, as one thread would have. A block is read ahead
// only when all its bytes are in, so skipping it never needs such a read.
//
// Memory: the window (the caller's), kBatches batches for the worker (enough to keep it reading
// while the calling thread takes a block of its own), four for the block read ahead, and
// kPackets packets of packed input.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "batch.h"
#include "bitreader.h"
#include "block_ahead.h"
#include "decoder.h"
#include "recorder.h"
#include "replay.h"
#include "symbols.h"
#include "window_output.h"

namespace unrar::rar50 {

class Pipeline final : private BatchExchange {
public:
    // Allocates its buffers once; throws std::bad_alloc.
    Pipeline();

    // Decodes one entry as readBlocks and finish() would on one thread. Empty when no thread
    // could be started; nothing has been read then.
    std::optional<Result> decode(PackedInput& in, SymbolState& symbols, WindowSink& sink, bool emptyEntry);

private:
    static constexpr std::size_t kBatches = 8;
    static constexpr std::size_t kPackets = 16;
    static constexpr std::size_t kPacketSize = std::size_t{128} << 10;
    // The worker reads its input in chunks of this size, aligned from the entry's first byte.
    static constexpr std::uint64_t kChunk = std::uint64_t{1} << 16;

    struct Packet {
        std::unique_ptr<std::uint8_t[]> bytes = std::make_unique_for_overwrite<std::uint8_t[]>(kPacketSize);
        std::size_t size = 0;
        std::uint64_t offset = 0;  // in the entry's packed data
    };

    class WorkerInput;
    class Stopper;

    // Worker thread.
    void work(SymbolState& symbols, bool emptyEntry) noexcept;
    Batch* acquire() override;
    void publish(Batch* batch) override;
    // As a block's symbols begin: false when the calling thread reads them.
    bool announce(Recorder& recorder, const BlockHeader& header);

    // Calling thread.
    Result apply(PackedInput& in, WindowSink& sink);
    // One packet read ahead of need, when reading can be early.
    void readAhead(PackedInput& in);
    // The read the worker waits on, now that everything before it is applied.
    Result serveRead(PackedInput& in, WindowSink& sink, bool overrun);
    // Hands a packet of `got` bytes to the worker; served: it was the read the worker waited on.
    void putPacket(std::size_t got, std::size_t want, bool served);
    // Takes the block after the worker's to read here, when its bytes are all in.
    bool claimNextBlock();
    bool claimNextBlockOrThrow();
    // Copies packed bytes [from, to) out of the packets; false when they are not all there.
    bool copyPacked(std::uint64_t from, std::uint64_t to, std::uint8_t* dst);
    // At the worker's record that the block read here belongs there: applies its symbols.
    std::optional<Result> applyBlockAhead(std::uint64_t block, WindowSink& sink, bool& overrun);

    std::array<Batch, kBatches> batches_;
    std::array<Packet, kPackets> packets_;
    BitReaderSlot workerReader_;  // the worker's alone while an entry is decoded
    BitReaderSlot headReader_;    // the next block's header, read to claim it
    BlockAhead ahead_;
    std::uint64_t aheadBlock_ = 0;  // the number of the block in ahead_
    std::uint64_t packedIn_ = 0;    // bytes of packed data in the packets so far
    SymbolState* symbols_ = nullptr;

    std::mutex mutex_;
    std::condition_variable workerWake_;
    std::condition_variable callerWake_;
    // Batches are filled and applied in turn: the worker fills number published_, the caller
    // applies number applied_.
    std::uint64_t published_ = 0;
    std::uint64_t applied_ = 0;
    // Packets likewise: the caller fills number filled_, the worker reads number taken_.
    std::uint64_t filled_ = 0;
    std::uint64_t taken_ = 0;
    bool inputEnded_ = false;
    bool aheadBlocked_ = false;  // the next read may have effects: only a served read may make it
    bool readPending_ = false;
    std::size_t readBytes_ = 0;
    bool readInSymbol_ = false;
    bool stop_ = false;
    bool failed_ = false;  // the worker could not go on (out of memory)
    // Blocks are numbered from 1 as the worker comes to them.
    std::uint64_t workerBlock_ = 0;  // whose symbols the worker reads or skips
    std::uint64_t nextBlockAt_ = 0;  // where the one after it begins; 0 while unknown
    std::uint64_t claimed_ = 0;      // the block the calling thread reads
};

}  // namespace unrar::rar50
