#include "block_ahead.h"

namespace unrar::rar50 {

bool BlockAhead::start(std::vector<std::uint8_t>&& bytes, int distanceCodes) {
    clear();
    bytes_ = std::move(bytes);
    input_ = std::make_unique<MemoryInput>(bytes_.data(), bytes_.size());
    auto reader = std::make_unique<BitReader>(*input_);
    bool good = readBlockHeader(*reader, header_);
    if (good && header_.tables) good = readTables(*reader, symbols_.tables, distanceCodes);
    if (!good || reader->overrun() || reader->position() > header_.end || header_.end / 8 + kSlack > bytes_.size()) {
        input_.reset();
        return false;
    }
    reader_ = std::move(reader);
    return true;
}

void BlockAhead::read() {
    if (!recorder_.resume()) return;
    RecordingSink sink(recorder_);
    Result r = detail::readBlock(*reader_, symbols_, header_.end, sink);
    // Aborted: no batch was free; the symbols read so far are recorded.
    if (r == Result::Aborted) return;
    if (r != Result::Ok) recorder_.fault(r, symbols_.inSymbols);
    recorder_.publish();
    finished_ = true;
}

void BlockAhead::clear() {
    recorder_.publish();
    published_ = applied_ = taken_ = 0;
    reader_.reset();
    input_.reset();
    finished_ = false;
}

Batch* BlockAhead::acquire() {
    if (taken_ - applied_ >= kBatches) return nullptr;
    Batch* b = &batches_[taken_ % kBatches];
    ++taken_;
    return b;
}

void BlockAhead::publish(Batch*) { ++published_; }

}  // namespace unrar::rar50
