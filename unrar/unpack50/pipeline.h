// RAR 5.0 on two threads: a worker reads the symbols of the blocks ahead into batches while the
// calling thread applies them to the window, runs the filters, and hands the output on. Only the
// calling thread touches the packed input and the output, so every callback stays on it, in the
// order one thread would make them: input is read ahead only where reading has no effect that
// could be seen (PackedInput::readableAhead); any other read waits until the calling thread has
// applied everything read before it, as one thread would have.
//
// Memory: the window (the caller's), kBatches batches and kPackets packets of packed input.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "batch.h"
#include "decoder.h"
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
    static constexpr std::size_t kBatches = 4;
    static constexpr std::size_t kPackets = 8;
    static constexpr std::size_t kPacketSize = std::size_t{128} << 10;

    struct Packet {
        std::unique_ptr<std::uint8_t[]> bytes = std::make_unique_for_overwrite<std::uint8_t[]>(kPacketSize);
        std::size_t size = 0;
    };

    class WorkerInput;
    class Stopper;

    // Worker thread.
    void work(SymbolState& symbols, bool emptyEntry) noexcept;
    Batch* acquire() override;
    void publish(Batch* batch) override;
    std::size_t take(std::uint8_t* dst, std::size_t n, Recorder& recorder);

    // Calling thread.
    Result apply(PackedInput& in, WindowSink& sink);
    // One packet read ahead of need, when reading can be early.
    void readAhead(PackedInput& in);
    // The read the worker waits on, now that everything before it is applied.
    Result serveRead(PackedInput& in, WindowSink& sink, bool overrun);
    // Hands a packet of `got` bytes to the worker; served: it was the read the worker waited on.
    void putPacket(std::size_t got, std::size_t want, bool served);

    std::array<Batch, kBatches> batches_;
    std::array<Packet, kPackets> packets_;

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
};

}  // namespace unrar::rar50
