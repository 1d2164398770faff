// Fuzz harness: each decompressor fed directly through the decoder seam, with the decoder and the
// entries' parameters taken from the input's first bytes (decoder_input.h); a second entry
// continues the first's state as a solid archive's next entry does.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "decoder.h"
#include "decoder_input.h"

namespace {

// Reads every byte it is given, and takes no more than the entry may produce.
class CheckingOutput : public unrar::UnpackedOutput {
public:
    explicit CheckingOutput(std::uint64_t limit) : limit_(limit) {}
    bool write(const std::uint8_t* data, std::size_t n) override {
        if (n > limit_ - produced_) return false;
        produced_ += n;
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum ^= data[i];
        sum_ = sum;
        return true;
    }

private:
    std::uint64_t limit_;
    std::uint64_t produced_ = 0;
    volatile std::uint8_t sum_ = 0;
};

// Output beyond this cost time and show nothing new.
constexpr std::uint64_t kOutputCap = 2 << 20;

void decodeOne(unrar::Decoder& decoder, const std::uint8_t* data, std::size_t size, std::uint64_t unpacked,
               const fuzz::DecoderInput& in, bool solid) {
    unrar::MemoryInput input(data, size);
    CheckingOutput output(std::min(unpacked, kOutputCap));
    unrar::EntryParams params;
    params.unpackedSize = unpacked;
    params.dictionarySize = in.dictionarySize;
    params.solid = solid;
    params.algorithmVersion = in.algorithmVersion;
    decoder.decode(input, output, params);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < fuzz::DecoderInput::kHeadSize) return 0;
    const fuzz::DecoderInput in = fuzz::DecoderInput::parse(data);
    data += fuzz::DecoderInput::kHeadSize;
    size -= fuzz::DecoderInput::kHeadSize;
    auto decoder = unrar::makeDecoder(in.decoder);
    if (!decoder) return 0;
    std::size_t first = in.second ? std::min<std::size_t>(in.firstPacked, size) : size;
    decodeOne(*decoder, data, first, in.sizeUnknown ? UINT64_MAX : in.firstSize, in, false);
    if (in.second) decodeOne(*decoder, data + first, size - first, in.secondSize, in, true);
    return 0;
}
