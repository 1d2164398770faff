#include "decoder.h"

namespace unrar {

// Not built yet: the engine reports ERAR_UNKNOWN_FORMAT for these entries.
std::unique_ptr<Decoder> makeRar29Decoder() { return nullptr; }

}  // namespace unrar
