// Builds small RAR 2.0 streams bit by bit, so tests can choose every table and symbol, and
// the plumbing to run a decoder over bytes in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bit_writer.h"
#include "decoder.h"

namespace unrar::test {

using rartest::BitWriter;

// A canonical prefix code from bit lengths: shorter codes first, equal lengths in symbol order.
struct Code {
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint32_t> codes;

    explicit Code(std::vector<std::uint8_t> l)
        : lengths(std::move(l)), codes(rartest::canonicalCodes(lengths.data(), lengths.size())) {}
    void put(BitWriter& w, int symbol) const {
        w.put(codes[static_cast<std::size_t>(symbol)], lengths[static_cast<std::size_t>(symbol)]);
    }
};

// The tables of one RAR 2.0 block, and the header that declares them.
struct Tables20 {
    static constexpr int kMain = 298, kDist = 48, kRep = 28, kAudio = 257;

    bool audio = false;
    int channels = 1;
    std::vector<std::uint8_t> lengths;  // main + dist + rep, or 257 per channel

    // Every bit-length symbol 5 bits long: a plain, incomplete code.
    static Code lengthCode() { return Code(std::vector<std::uint8_t>(19, 5)); }

    // Writes the header; `old` is the previous block's lengths when this one keeps them.
    void write(BitWriter& w, const std::vector<std::uint8_t>* old = nullptr) const {
        w.put(audio ? 1 : 0, 1);
        w.put(old ? 1 : 0, 1);
        if (audio) w.put(static_cast<std::uint32_t>(channels - 1), 2);
        Code lc = lengthCode();
        for (std::uint8_t l : lc.lengths) w.put(l, 4);
        for (std::size_t i = 0; i < lengths.size();) {
            std::uint8_t prev = old ? (*old)[i] : 0;
            // Long runs of zeros (without a previous table) use the run code.
            std::size_t run = 0;
            while (!old && i + run < lengths.size() && lengths[i + run] == 0 && run < 138) ++run;
            if (run >= 11) {
                lc.put(w, 18);
                w.put(static_cast<std::uint32_t>(run - 11), 7);
                i += run;
                continue;
            }
            lc.put(w, (lengths[i] - prev) & 0xf);
            ++i;
        }
    }
    Code main() const { return Code({lengths.begin(), lengths.begin() + kMain}); }
    Code dist() const { return Code({lengths.begin() + kMain, lengths.begin() + kMain + kDist}); }
    Code rep() const { return Code({lengths.begin() + kMain + kDist, lengths.end()}); }
    Code channel(int c) const {
        return Code({lengths.begin() + c * kAudio, lengths.begin() + (c + 1) * kAudio});
    }
};

// Every symbol of every LZ table at one length: simple codes where the symbol is the code.
inline Tables20 uniformLz(std::uint8_t mainLength = 9) {
    Tables20 t;
    t.lengths.assign(Tables20::kMain, mainLength);
    t.lengths.insert(t.lengths.end(), Tables20::kDist, 6);
    t.lengths.insert(t.lengths.end(), Tables20::kRep, 5);
    return t;
}

class MemoryOutput : public UnpackedOutput {
public:
    bool write(const std::uint8_t* data, std::size_t n) override {
        bytes.append(reinterpret_cast<const char*>(data), n);
        blocks.push_back(n);
        return blocks.size() <= refuseAfter;
    }
    std::string bytes;
    std::vector<std::size_t> blocks;
    std::size_t refuseAfter = SIZE_MAX;
};

struct Decoded {
    Result result;
    std::string bytes;
};

inline Decoded run(Decoder& d, const std::vector<std::uint8_t>& stream, std::uint64_t size, bool solid = false) {
    MemoryInput in(stream.data(), stream.size());
    MemoryOutput out;
    EntryParams e;
    e.unpackedSize = size;
    e.dictionarySize = 1 << 20;
    e.solid = solid;
    Result r = d.decode(in, out, e);
    return {r, out.bytes};
}

}  // namespace unrar::test
