// A RAR 5.0 stream written symbol by symbol beside what it must unpack to, for the decoder's
// tests: the window keeps the stored bytes while the output gets them filtered.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rar5_stream_writer.h"

namespace rar5test {

using Bytes = std::vector<std::uint8_t>;

struct Builder {
    StreamWriter w;
    Bytes window;
    Bytes output;
    std::uint64_t old[4] = {0, 0, 0, 0};
    std::uint32_t lastLength = 0;

    void lit(std::uint8_t b);
    void lits(const std::string& s);
    void match(std::uint32_t length, std::uint64_t distance);
    void repeat(int index, std::uint32_t length);
    void repeatLast();
    // A filtered block given as literals: `stored` goes to the window, `original` to the output.
    void filtered(int type, const Bytes& stored, const Bytes& original, int channels = 1);

private:
    void copy(std::uint32_t length, std::uint64_t distance);
};

Bytes deltaEncode(const Bytes& original, int channels);

// Appends random literals, matches, repeats and delta-filtered runs until the stream holds
// `until` bytes, with distances up to `dict`; starts a new block (new tables or the same) after
// every `blockOps` of them, or after a number the callable gives each time. The caller begins the
// first block and ends the last.
void randomStream(Builder& b, std::mt19937& rng, std::size_t until, std::uint64_t dict,
                  const std::function<int()>& blockOps = [] { return 3000; });

// The next entry of a solid stream: same window, distances and tables, empty output.
Builder continuation(const Builder& prev);

}  // namespace rar5test
