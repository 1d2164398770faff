// The RAR 5.0 decompressor: LZ matches over a sliding dictionary, coded with four Huffman tables
// that blocks may replace, and filters that undo the packer's transforms on the output. Large
// entries may read their symbols on a second thread (pipeline.h).
#include <memory>
#include <new>

#include "bitreader.h"
#include "decoder.h"
#include "pipeline.h"
#include "symbols.h"
#include "window_output.h"

namespace unrar {
namespace rar50 {
namespace {

constexpr std::uint64_t kMaxDictionary = std::uint64_t{1} << 32;
// Smaller entries are over before a second thread would pay for itself.
constexpr std::uint64_t kMinThreadedEntry = std::uint64_t{1} << 20;

class Rar50Decoder final : public Decoder {
public:
    explicit Rar50Decoder(int threads) : threads_(threads) {}

private:
    Result decodeEntry(PackedInput& in, UnpackedOutput& out, const EntryParams& entry, Start start) override;
    bool twoThreads(PackedInput& in, const EntryParams& entry);

    int threads_;
    BitReaderSlot reader_;
    SymbolState symbols_;
    WindowOutput window_;
    std::unique_ptr<Pipeline> pipeline_;  // made for the first entry that uses it
};

Result Rar50Decoder::decodeEntry(PackedInput& in, UnpackedOutput& out, const EntryParams& entry, Start start) {
    if (entry.dictionarySize > kMaxDictionary) return Result::NoMemory;
    if (entry.algorithmVersion > 1) return Result::UnknownFormat;
    const bool restart = start == Start::Fresh;
    if (restart) symbols_.reset(entry.algorithmVersion);
    symbols_.fault = nullptr;
    if (Result r = window_.begin(entry, restart, out); r != Result::Ok) return r;

    WindowSink sink(window_);
    const bool empty = entry.unpackedSize == 0;
    std::optional<Result> r;
    if (twoThreads(in, entry)) r = pipeline_->decode(in, symbols_, sink, empty);
    if (!r) {
        r = readBlocks(reader_.start(in), symbols_, sink, empty);
        if (*r == Result::Ok) r = sink.finish();
    }
    if (*r == Result::BadData && symbols_.fault) return badData(symbols_.fault);
    return *r;
}

bool Rar50Decoder::twoThreads(PackedInput& in, const EntryParams& entry) {
    int threads = entry.threads > 0 ? entry.threads : threads_;
    // An input that cannot be read ahead would keep the threads waiting on each other.
    if (threads < 2 || entry.unpackedSize < kMinThreadedEntry || in.readableAhead() == 0) return false;
    if (!pipeline_) {
        try {
            pipeline_ = std::make_unique<Pipeline>();
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return true;
}

}  // namespace
}  // namespace rar50

std::unique_ptr<Decoder> makeRar50Decoder() { return std::make_unique<rar50::Rar50Decoder>(decoderThreads()); }

}  // namespace unrar
