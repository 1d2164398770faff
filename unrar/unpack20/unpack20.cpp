#include "decoder.h"

namespace unrar {

// Not built yet: the engine reports ERAR_UNKNOWN_FORMAT for these entries.
std::unique_ptr<Decoder> makeRar15Decoder() { return nullptr; }
std::unique_ptr<Decoder> makeRar20Decoder() { return nullptr; }

}  // namespace unrar
