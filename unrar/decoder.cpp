#include "decoder.h"

#include <cstdlib>
#include <thread>

namespace unrar {

int decoderVersion(int unpackVersion, int method) {
    if (method < 0x31 || method > 0x35) return 0;
    if (unpackVersion == 26) return 20;
    if (unpackVersion == 70) return 50;
    return unpackVersion;
}

int algorithmVersion(int unpackVersion) { return unpackVersion == 70 ? 1 : 0; }

std::unique_ptr<Decoder> makeDecoder(int decoderVersion) {
    switch (decoderVersion) {
        case 15:
            return makeRar15Decoder();
        case 20:
            return makeRar20Decoder();
        case 29:
            return makeRar29Decoder();
        case 50:
            return makeRar50Decoder();
        default:
            return nullptr;
    }
}

int decoderThreads() {
    if (const char* setting = std::getenv("ZANDRI_UNRAR_THREADS")) {
        char* end = nullptr;
        long n = std::strtol(setting, &end, 10);
        if (end != setting && *end == '\0' && n >= 1) return n > 64 ? 64 : static_cast<int>(n);
    }
    return std::thread::hardware_concurrency() > 1 ? 2 : 1;
}

}  // namespace unrar
