// Inputs and outputs for driving the 2.9 decoder directly in tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "decoder.h"

namespace lz29test {

// Gathers every written block into text and its size into sizes. write returns false once text
// reaches refuseAfter bytes; for example, with 1 the first block is kept and then refused. The
// default of -1 never refuses.
class StringOutput final : public unrar::UnpackedOutput {
public:
    bool write(const std::uint8_t* data, std::size_t n) override {
        text.append(reinterpret_cast<const char*>(data), n);
        sizes.push_back(n);
        return refuseAfter < 0 || static_cast<long long>(text.size()) < refuseAfter;
    }
    std::string text;
    std::vector<std::size_t> sizes;
    long long refuseAfter = -1;
};

struct Decoded {
    unrar::Result result;
    std::string text;
};

inline Decoded decodeWith(unrar::Decoder& decoder, std::vector<std::uint8_t> packed, std::uint64_t size,
                          bool solid = false) {
    unrar::MemoryInput in(packed.data(), packed.size());
    StringOutput out;
    unrar::EntryParams params;
    params.unpackedSize = size;
    // Every decode through this helper uses a 4 MiB dictionary.
    params.dictionarySize = 4u << 20;
    params.solid = solid;
    unrar::Result r = decoder.decode(in, out, params);
    return {r, out.text};
}

}  // namespace lz29test
