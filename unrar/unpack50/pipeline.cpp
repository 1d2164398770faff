#include "pipeline.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

namespace unrar::rar50 {

// The worker's packed input: the packets the calling thread read for it.
class Pipeline::WorkerInput : public PackedInput {
public:
    WorkerInput(Pipeline& p, Recorder& recorder, const SymbolState& symbols)
        : p_(p), recorder_(recorder), symbols_(symbols) {}

    std::size_t read(std::uint8_t* dst, std::size_t n) override {
        std::size_t given = 0;
        while (given < n) {
            if (at_ == size_ && !next(n - given)) break;
            std::size_t k = std::min(n - given, size_ - at_);
            std::memcpy(dst + given, bytes_ + at_, k);
            at_ += k;
            given += k;
        }
        return given;
    }

private:
    // Moves to the next packet; false at the end of the input, or when the decoding stops.
    bool next(std::size_t wanted) {
        std::unique_lock lock(p_.mutex_);
        if (held_) {
            ++p_.taken_;
            held_ = false;
            p_.callerWake_.notify_one();
        }
        for (;;) {
            if (p_.stop_) return false;
            if (p_.filled_ > p_.taken_) {
                const Packet& packet = p_.packets_[p_.taken_ % kPackets];
                bytes_ = packet.bytes.get();
                size_ = packet.size;
                at_ = 0;
                held_ = true;
                return true;
            }
            if (p_.inputEnded_) {
                recorder_.inputEnded();
                return false;
            }
            if (p_.aheadBlocked_ && !p_.readPending_) {
                // A read that may have effects: the calling thread makes it once it has applied
                // every symbol before this one.
                lock.unlock();
                recorder_.publish();
                bool going = recorder_.resume();
                lock.lock();
                if (!going) return false;
                p_.readPending_ = true;
                p_.readBytes_ = wanted;
                p_.readInSymbol_ = symbols_.inSymbols;
                p_.callerWake_.notify_one();
                continue;
            }
            p_.workerWake_.wait(lock);
        }
    }

    Pipeline& p_;
    Recorder& recorder_;
    const SymbolState& symbols_;
    const std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
    std::size_t at_ = 0;
    bool held_ = false;
};

// Stops the worker and waits for it, however the decoding ends.
class Pipeline::Stopper {
public:
    Stopper(Pipeline& p, std::thread& worker) : p_(p), worker_(worker) {}
    Stopper(const Stopper&) = delete;
    Stopper& operator=(const Stopper&) = delete;
    ~Stopper() {
        {
            std::lock_guard lock(p_.mutex_);
            p_.stop_ = true;
        }
        p_.workerWake_.notify_all();
        worker_.join();
    }

private:
    Pipeline& p_;
    std::thread& worker_;
};

Pipeline::Pipeline() = default;

std::optional<Result> Pipeline::decode(PackedInput& in, SymbolState& symbols, WindowSink& sink, bool emptyEntry) {
    published_ = applied_ = filled_ = taken_ = 0;
    inputEnded_ = aheadBlocked_ = readPending_ = readInSymbol_ = stop_ = failed_ = false;
    readBytes_ = 0;
    workerBlock_ = nextBlockAt_ = claimed_ = 0;
    packedIn_ = 0;
    symbols_ = &symbols;
    ahead_.clear();
    std::thread worker;
    try {
        worker = std::thread(&Pipeline::work, this, std::ref(symbols), emptyEntry);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    Stopper stopper(*this, worker);
    return apply(in, sink);
}

// ---- worker thread ----

void Pipeline::work(SymbolState& symbols, bool emptyEntry) noexcept {
    try {
        Recorder recorder(*this);
        WorkerInput input(*this, recorder, symbols);
        BitReader& br = workerReader_.start(input);
        auto announce = [](void* p, Recorder& r, const BlockHeader& h) { return static_cast<Pipeline*>(p)->announce(r, h); };
        RecordingSink sink(recorder, announce, this);
        if (!recorder.resume()) return;
        Result r = readBlocks(br, symbols, sink, emptyEntry);
        if (r == Result::Ok) {
            recorder.endOfEntry();
        } else {
            recorder.fault(r, symbols.inSymbols);
        }
        recorder.publish();
    } catch (...) {
        std::lock_guard lock(mutex_);
        failed_ = true;
        callerWake_.notify_one();
    }
}

Batch* Pipeline::acquire() {
    std::unique_lock lock(mutex_);
    workerWake_.wait(lock, [this] { return stop_ || published_ - applied_ < kBatches; });
    return stop_ ? nullptr : &batches_[published_ % kBatches];
}

void Pipeline::publish(Batch*) {
    std::lock_guard lock(mutex_);
    ++published_;
    callerWake_.notify_one();
}

bool Pipeline::announce(Recorder& recorder, const BlockHeader& header) {
    std::uint64_t block;
    bool elsewhere;
    {
        std::lock_guard lock(mutex_);
        block = ++workerBlock_;
        elsewhere = claimed_ == block;
        // The next block's header begins at the byte after this one's last bit.
        nextBlockAt_ = elsewhere ? 0 : (header.end + 7) / 8;
        callerWake_.notify_one();
    }
    if (!elsewhere) return true;
    recorder.elsewhere(block);
    return false;
}

// ---- calling thread ----

Result Pipeline::apply(PackedInput& in, WindowSink& sink) {
    bool overrun = false;
    auto roomAhead = [this] { return filled_ - taken_ < kPackets && !inputEnded_ && !aheadBlocked_; };
    auto topUp = [&] {
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (!roomAhead()) return;
            }
            readAhead(in);
        }
    };
    // A claim that failed is tried again only once the worker or the input has moved on.
    std::uint64_t triedBlock = 0, triedWith = 0;
    auto mayClaim = [&] {
        return !ahead_.active() && nextBlockAt_ != 0 && claimed_ <= workerBlock_ &&
               (triedBlock != workerBlock_ || triedWith != packedIn_);
    };
    ReplayCursor cursor;
    for (;;) {
        const Batch* batch = nullptr;
        {
            std::unique_lock lock(mutex_);
            while (!batch) {
                if (published_ > applied_) {
                    batch = &batches_[applied_ % kBatches];
                } else if (failed_) {
                    return Result::NoMemory;
                } else if (readPending_) {
                    lock.unlock();
                    if (Result r = serveRead(in, sink, overrun); r != Result::Ok) return r;
                    lock.lock();
                } else if (roomAhead()) {
                    lock.unlock();
                    readAhead(in);
                    lock.lock();
                } else if (ahead_.canRead()) {
                    // Nothing to apply: read the block ahead instead of waiting.
                    lock.unlock();
                    ahead_.read();
                    lock.lock();
                } else if (mayClaim()) {
                    triedBlock = workerBlock_;
                    triedWith = packedIn_;
                    lock.unlock();
                    claimNextBlock();
                    lock.lock();
                } else {
                    callerWake_.wait(lock);
                }
            }
        }
        // Keeps the worker fed while this batch takes its time.
        topUp();
        Replayed r = replay(*batch, cursor, sink, overrun);
        if (r.result) return *r.result;
        if (r.elsewhere) {
            std::uint64_t block = batch->commands[cursor.command - 1].distance;
            if (std::optional<Result> done = applyBlockAhead(block, sink, overrun)) return *done;
            continue;  // the rest of the same batch
        }
        cursor = {};
        {
            std::lock_guard lock(mutex_);
            ++applied_;
        }
        workerWake_.notify_one();
    }
}

bool Pipeline::claimNextBlock() {
    // Reading ahead is a help, never a need: without the memory for it the worker reads on alone.
    try {
        return claimNextBlockOrThrow();
    } catch (const std::bad_alloc&) {
        ahead_.clear();
        return false;
    }
}

bool Pipeline::claimNextBlockOrThrow() {
    std::uint64_t block, at;
    bool ended;
    {
        std::lock_guard lock(mutex_);
        block = workerBlock_ + 1;
        at = nextBlockAt_;
        ended = inputEnded_;
    }
    std::uint8_t head[6];
    if (!copyPacked(at, at + sizeof head, head)) return false;
    MemoryInput headIn(head, sizeof head);
    BlockHeader header;
    if (!readBlockHeader(headReader_.start(headIn), header)) return false;
    std::uint64_t end = at + (header.end + 7) / 8 + BlockAhead::kSlack;
    // The worker skips the block reading whole chunks; each of them must be in already, or the
    // skip could come to a read only the calling thread may make.
    std::uint64_t needed = ended ? end : (end + kChunk - 1) / kChunk * kChunk;
    if (needed > packedIn_) return false;
    if (!copyPacked(at, end, ahead_.bytes(static_cast<std::size_t>(end - at)))) return false;
    if (!ahead_.start(symbols_->distanceSymbols)) return false;
    std::lock_guard lock(mutex_);
    // The worker may have come to the block meanwhile.
    bool stillAhead = workerBlock_ + 1 == block && nextBlockAt_ == at;
    // A block without tables takes the last ones read; the worker keeps them while it reads the
    // block before.
    bool tables = ahead_.bringsTables() || symbols_->tablesRead;
    if (!stillAhead || !tables) {
        ahead_.clear();
        return false;
    }
    if (!ahead_.bringsTables()) ahead_.useTables(symbols_->tables);
    claimed_ = block;
    aheadBlock_ = block;
    return true;
}

bool Pipeline::copyPacked(std::uint64_t from, std::uint64_t to, std::uint8_t* dst) {
    std::uint64_t first;
    {
        std::lock_guard lock(mutex_);
        first = taken_;
    }
    // Packets the worker has not let go of hold the bytes until this thread fills them again.
    if (first == filled_ || from < packets_[first % kPackets].offset || to > packedIn_) return false;
    for (std::uint64_t i = first; i < filled_ && from < to; ++i) {
        const Packet& p = packets_[i % kPackets];
        if (from >= p.offset + p.size) continue;
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(to, p.offset + p.size) - from);
        std::memcpy(dst, p.bytes.get() + (from - p.offset), n);
        dst += n;
        from += n;
    }
    return from == to;
}

std::optional<Result> Pipeline::applyBlockAhead(std::uint64_t block, WindowSink& sink, bool& overrun) {
    // The worker skips only blocks claimed here.
    if (!ahead_.active() || block != aheadBlock_) return Result::BadData;
    for (;;) {
        if (const Batch* b = ahead_.ready()) {
            ReplayCursor at;
            Replayed r = replay(*b, at, sink, overrun);
            ahead_.applied();
            if (r.result) {
                ahead_.clear();
                return r.result;
            }
        } else if (ahead_.finished()) {
            ahead_.clear();
            return std::nullopt;
        } else {
            // The rest goes straight into the window: taking the symbols as they are read hides
            // the window's cache misses behind the reading, where a replay has them bare.
            Result r = ahead_.finishInto(sink);
            ahead_.clear();
            if (r != Result::Ok) return r;
            return std::nullopt;
        }
    }
}

void Pipeline::readAhead(PackedInput& in) {
    std::uint64_t quiet = in.readableAhead();
    if (quiet == 0) {
        std::lock_guard lock(mutex_);
        aheadBlocked_ = true;
        workerWake_.notify_one();
        return;
    }
    // Only this thread moves filled_, and the slot is free: the worker has taken it back.
    Packet& packet = packets_[filled_ % kPackets];
    auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kPacketSize, quiet));
    putPacket(in.read(packet.bytes.get(), want), want, false);
}

Result Pipeline::serveRead(PackedInput& in, WindowSink& sink, bool overrun) {
    std::size_t want;
    bool inSymbol;
    {
        std::lock_guard lock(mutex_);
        want = std::min(readBytes_, kPacketSize);
        inSymbol = readInSymbol_;
    }
    // One thread would have checked for a flush as the symbol began, before this read.
    if (inSymbol) {
        if (Result r = sink.symbol(overrun); r != Result::Ok) return r;
    }
    // The worker has handed every packet back.
    Packet& packet = packets_[filled_ % kPackets];
    putPacket(in.read(packet.bytes.get(), want), want, true);
    return Result::Ok;
}

void Pipeline::putPacket(std::size_t got, std::size_t want, bool served) {
    std::lock_guard lock(mutex_);
    if (served) readPending_ = aheadBlocked_ = false;
    Packet& packet = packets_[filled_ % kPackets];
    packet.size = got;
    packet.offset = packedIn_;
    packedIn_ += got;
    if (got > 0) ++filled_;
    // Fewer bytes than asked: the packed data has ended.
    if (got < want) inputEnded_ = true;
    workerWake_.notify_one();
}

}  // namespace unrar::rar50
