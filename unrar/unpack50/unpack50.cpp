// The RAR 5.0 decompressor: LZ matches over a sliding dictionary, coded with four Huffman tables
// that blocks may replace, and filters that undo the packer's transforms on the output.
#include <memory>

#include "bitreader.h"
#include "decoder.h"
#include "symbols.h"
#include "window_output.h"

namespace unrar {
namespace rar50 {
namespace {

constexpr std::uint64_t kMaxDictionary = std::uint64_t{1} << 32;

class Rar50Decoder final : public Decoder {
public:
    Result decode(PackedInput& in, UnpackedOutput& out, const EntryParams& entry) override;

private:
    SymbolState symbols_;
    WindowOutput window_;
    bool started_ = false;
    bool broken_ = false;  // the last entry failed: a solid successor cannot be decoded
};

Result Rar50Decoder::decode(PackedInput& in, UnpackedOutput& out, const EntryParams& entry) {
    if (entry.dictionarySize > kMaxDictionary) return Result::NoMemory;
    if (entry.algorithmVersion > 1) return Result::UnknownFormat;
    if (entry.solid && broken_) return Result::BadData;
    bool restart = !entry.solid || !started_;
    if (restart) symbols_.reset(entry.algorithmVersion);
    started_ = true;
    broken_ = true;  // until this entry is through
    if (Result r = window_.begin(entry, restart, out); r != Result::Ok) return r;

    WindowSink sink(window_);
    auto br = std::make_unique<BitReader>(in);
    Result r = readBlocks(*br, symbols_, sink, entry.unpackedSize == 0);
    if (r == Result::Ok) r = sink.finish();
    if (r == Result::Ok) broken_ = false;
    return r;
}

}  // namespace
}  // namespace rar50

std::unique_ptr<Decoder> makeRar50Decoder() { return std::make_unique<rar50::Rar50Decoder>(); }

}  // namespace unrar
