/*
 * Maps an entry's unpack version and method to a decoder family and builds that family's decoder.
 * It also wraps each family's decodeEntry with the solid-successor protocol. decode() keeps a
 * per-decoder state that records whether the last kept-stream entry ended in Ok. decoderThreads()
 * picks a thread count from the environment or the core count.
 */
#include "decoder.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace unrar {

DecoderFamily decoderFamily(int unpackVersion, int method) {
    // Any method outside 0x31-0x35 has no decoder here, whatever the version.
    if (method < 0x31 || method > 0x35) return DecoderFamily::None;
    switch (unpackVersion) {
        case 15:
            return DecoderFamily::Rar15;
        case 20:
        case 26:
            return DecoderFamily::Rar20;
        case 29:
            return DecoderFamily::Rar29;
        case 50:
        case 70:
            return DecoderFamily::Rar50;
        default:
            return DecoderFamily::None;
    }
}

// The fault is cleared on every call, so fault() only describes this entry.
Result Decoder::decode(PackedInput& in, UnpackedOutput& out, const EntryParams& entry) {
    fault_ = nullptr;
    // Decoders that keep no stream skip the state bookkeeping entirely.
    if (!keepsStream_) return decodeEntry(in, out, entry, Start::Fresh);
    if (entry.solid && state_ == State::Broken) return badData("the solid entry before it failed");
    // A solid entry with no entry before it (state Empty) starts Fresh.
    const Start start = entry.solid && state_ == State::Good ? Start::Continued : Start::Fresh;
    // Until this entry is through, a solid successor has nothing sound to continue from.
    state_ = State::Broken;
    Result r = decodeEntry(in, out, entry, start);
    if (r == Result::Ok) state_ = State::Good;
    return r;
}

int algorithmVersion(int unpackVersion) { return unpackVersion == 70 ? 1 : 0; }

std::unique_ptr<Decoder> makeDecoder(DecoderFamily family) {
    switch (family) {
        case DecoderFamily::Rar15:
            return makeRar15Decoder();
        case DecoderFamily::Rar20:
            return makeRar20Decoder();
        case DecoderFamily::Rar29:
            return makeRar29Decoder();
        case DecoderFamily::Rar50:
            return makeRar50Decoder();
        case DecoderFamily::None:
            break;
    }
    return nullptr;
}

int decoderThreads() {
    if (const char* setting = std::getenv("ZANDRI_UNRAR_THREADS")) {
        char* end = nullptr;
        long n = std::strtol(setting, &end, 10);
        // The whole value must parse as a number. "8" gives 8, "8x" is ignored and "100" becomes
        // 64.
        if (end != setting && *end == '\0' && n >= 1) return static_cast<int>(std::min<long>(n, kMaxDecoderThreads));
    }
    // hardware_concurrency() may return 0 when unknown, which gives 1.
    return std::thread::hardware_concurrency() > 1 ? 2 : 1;
}

}  // namespace unrar
