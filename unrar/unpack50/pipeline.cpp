#include "pipeline.h"

#include <algorithm>
#include <cstring>
#include <exception>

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
                lock.lock();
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
        auto br = std::make_unique<BitReader>(input);
        RecordingSink sink(recorder);
        Result r = readBlocks(*br, symbols, sink, emptyEntry);
        recorder.end(r, symbols.inSymbols);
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

// ---- calling thread ----

Result Pipeline::apply(PackedInput& in, WindowSink& sink) {
    bool overrun = false;
    auto roomAhead = [this] { return filled_ - taken_ < kPackets && !inputEnded_ && !aheadBlocked_; };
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
                } else {
                    callerWake_.wait(lock);
                }
            }
        }
        // Keeps the worker fed while this batch takes its time.
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (!roomAhead()) break;
            }
            readAhead(in);
        }
        std::optional<Result> done = replay(*batch, sink, overrun);
        {
            std::lock_guard lock(mutex_);
            ++applied_;
        }
        workerWake_.notify_one();
        if (done) return *done;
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
    packets_[filled_ % kPackets].size = got;
    if (got > 0) ++filled_;
    // Fewer bytes than asked: the packed data has ended.
    if (got < want) inputEnded_ = true;
    workerWake_.notify_one();
}

}  // namespace unrar::rar50
