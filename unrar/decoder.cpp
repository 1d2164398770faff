#include "decoder.h"

namespace unrar {

std::unique_ptr<Decoder> makeDecoder(int unpackVersion) {
    switch (unpackVersion) {
        case 15:
            return makeRar15Decoder();
        case 20:
        case 26:
            return makeRar20Decoder();
        case 29:
            return makeRar29Decoder();
        case 50:
            return makeRar50Decoder();
        default:
            return nullptr;
    }
}

}  // namespace unrar
