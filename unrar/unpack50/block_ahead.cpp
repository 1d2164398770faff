#include "block_ahead.h"

namespace unrar::rar50 {

std::uint8_t* BlockAhead::bytes(std::size_t n) {
    clear();
    // Kept from block to block: fresh pages for every block would cost more than the copy.
    if (bytes_.size() < n) bytes_.resize(n);
    size_ = n;
    return bytes_.data();
}

bool BlockAhead::start(int distanceSymbols) {
    input_ = std::make_unique<MemoryInput>(bytes_.data(), size_);
    BitReader& reader = readerSlot_.start(*input_);
    bool good = readBlockHeader(reader, header_);
    if (good && header_.tables) good = readTables(reader, symbols_.tables, distanceSymbols);
    if (!good || reader.overrun() || reader.position() > header_.end || header_.end / 8 + kSlack > size_) {
        input_.reset();
        return false;
    }
    reader_ = &reader;
    return true;
}

void BlockAhead::read() {
    // One batch at a time: the calling thread reads here only while it has nothing to apply, and
    // looks again after each.
    stopAt_ = published_ + 1;
    if (!recorder_.resume()) return;
    RecordingSink sink(recorder_);
    Result r = detail::readBlock(*reader_, symbols_, header_.end, sink);
    // Aborted: no batch was free; the symbols read so far are recorded.
    if (r == Result::Aborted) return;
    if (r != Result::Ok) recorder_.fault(r, symbols_.inSymbols);
    recorder_.publish();
    finished_ = true;
}

Result BlockAhead::finishInto(WindowSink& sink) {
    finished_ = true;
    return detail::readBlock(*reader_, symbols_, header_.end, sink);
}

void BlockAhead::clear() {
    recorder_.publish();
    published_ = applied_ = taken_ = 0;
    reader_ = nullptr;
    input_.reset();
    finished_ = false;
}

Batch* BlockAhead::acquire() {
    if (taken_ - applied_ >= kBatches || published_ >= stopAt_) return nullptr;
    Batch* b = &batches_[taken_ % kBatches];
    ++taken_;
    return b;
}

void BlockAhead::publish(Batch*) { ++published_; }

}  // namespace unrar::rar50
