// The test-side compressor, which the decoding benchmarks rest on: what it packs, the decoder
// unpacks to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "decoder.h"
#include "huffman_lengths.h"
#include "rar5_encoder.h"

namespace {

// Gathers every written chunk into one string; write returns true each time, so the decoder is
// never asked to stop.
class StringOutput : public unrar::UnpackedOutput {
public:
    bool write(const std::uint8_t* data, std::size_t n) override {
        bytes.append(reinterpret_cast<const char*>(data), n);
        return true;
    }
    std::string bytes;
};

// The dictionary is 2 to the dictionaryLog, e.g. 17 gives 131072 bytes; the output is moved into
// `out` whatever the result, so a failed decode still leaves what came out.
unrar::Result unpack(unrar::Decoder& d, const std::string& packed, std::size_t size, unsigned dictionaryLog,
                     bool solid, std::string& out) {
    unrar::MemoryInput in(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size());
    StringOutput o;
    unrar::EntryParams e;
    e.unpackedSize = size;
    e.dictionarySize = std::uint64_t{1} << dictionaryLog;
    e.solid = solid;
    unrar::Result r = d.decode(in, o, e);
    out = std::move(o.bytes);
    return r;
}

// Draws one of eight tokens per step and cuts the text to exactly n bytes; the same seed gives the
// same text.
std::string words(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    const char* vocabulary[] = {"alpha ", "beta ", "gamma ", "delta\n", "epsilon, ", "zeta. ", "eta ", "theta "};
    std::string s;
    while (s.size() < n) s += vocabulary[rng() % 8];
    s.resize(n);
    return s;
}

std::string noise(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

// Runs of one byte, short periods and far copies: repeats, long lengths and every distance bonus.
std::string repeats(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    // Starts from 4096 random bytes, so the first copies have history to reach into.
    std::string s = noise(4096, seed);
    while (s.size() < n) {
        std::size_t length = 2 + rng() % 5000;
        // One copy in three reaches back 1 to 8 bytes, giving runs and short periods; the others
        // reach anywhere in what is there.
        std::size_t back = rng() % 3 == 0 ? 1 + rng() % 8 : 1 + rng() % s.size();
        std::size_t from = s.size() - back;
        // Copied byte by byte, so a length beyond the distance repeats; a distance of 1 gives a
        // run of one byte.
        for (std::size_t i = 0; i < length; ++i) s += s[from + i];
        // A random literal half the time keeps matches from always following one another.
        if (rng() % 2) s += static_cast<char>(rng());
    }
    // The last copy can overshoot n by up to 5001 bytes.
    s.resize(n);
    return s;
}

struct RoundTrip {
    const char* name;
    std::function<std::string()> data;
    rar5test::EncoderOptions options;
};

const RoundTrip kRoundTrips[] = {
    {"Text", [] { return words(700000, 1); }, {}},
    {"Incompressible", [] { return noise(300000, 2); }, {}},
    {"RepeatsAndRuns", [] { return repeats(2000000, 3); }, {}},
    {"ManySmallBlocks", [] { return repeats(300000, 4); }, {.blockSize = 3000}},
    // Far more data than the 128 KiB window: matches stop at its edge.
    {"SmallWindow", [] { return repeats(1500000, 5); }, {.dictionaryLog = 17}},
};

class CompressorRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(CompressorRoundTrip, DecoderGivesTheDataBack) {
    const RoundTrip& c = GetParam();
    const std::string data = c.data();
    rar5test::Encoder encoder(c.options);
    std::string packed = encoder.compress(data, false);
    auto d = unrar::makeRar50Decoder();
    std::string out;
    // The decoder gets the dictionary size the encoder was built with.
    ASSERT_EQ(unpack(*d, packed, data.size(), c.options.dictionaryLog, false, out), unrar::Result::Ok);
    // Compared with == so a mismatch reports false rather than printing both long strings.
    EXPECT_TRUE(out == data);
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Each, CompressorRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Compressor, SolidEntriesReachBackIntoEarlierOnes) {
    // The second and third entries repeat the first: a solid stream codes them as matches.
    const std::string first = repeats(400000, 6);
    // The second entry is 300000 bytes of the first plus 50000 new ones; the third is the first
    // minus its opening 5 bytes.
    const std::string entries[] = {first, first.substr(1000, 300000) + words(50000, 7), first.substr(5)};
    rar5test::Encoder encoder({.dictionaryLog = 20});
    // One encoder and one decoder serve all three entries, so each keeps the window that earlier
    // entries filled.
    auto d = unrar::makeRar50Decoder();
    for (std::size_t i = 0; i < 3; ++i) {
        std::string packed = encoder.compress(entries[i], i > 0);
        if (i == 2) {
            // The third entry's 399995 bytes must pack below 3999, which only matches into the
            // first entry can do.
            EXPECT_LT(packed.size(), entries[i].size() / 100);
        }
        std::string out;
        ASSERT_EQ(unpack(*d, packed, entries[i].size(), 20, i > 0, out), unrar::Result::Ok) << "entry " << i;
        EXPECT_TRUE(out == entries[i]) << "entry " << i;
    }
}

TEST(HuffmanLengths, StayWithinTheLimitAndFillTheCodeSpace) {
    // Fibonacci frequencies make the deepest unlimited tree: 39 levels for 40 symbols.
    std::vector<std::uint32_t> freq(40);
    freq[0] = freq[1] = 1;
    for (std::size_t i = 2; i < freq.size(); ++i) freq[i] = freq[i - 1] + freq[i - 2];
    // A symbol of frequency 0 appended at index 40 must get no code.
    freq.push_back(0);
    auto lengths = rartest::huffmanLengths(freq.data(), static_cast<int>(freq.size()), 15);
    double kraft = 0;
    // Skips that last symbol; the others must sum to exactly 1 in 2^-length, a complete code.
    for (std::size_t i = 0; i + 1 < lengths.size(); ++i) {
        ASSERT_GE(lengths[i], 1);
        ASSERT_LE(lengths[i], 15);
        kraft += std::ldexp(1.0, -lengths[i]);
    }
    EXPECT_EQ(lengths.back(), 0);
    EXPECT_DOUBLE_EQ(kraft, 1.0);
    // The most frequent symbol gets the shortest code.
    EXPECT_EQ(lengths[39], *std::min_element(lengths.begin(), lengths.end() - 1));

    std::uint32_t lone[3] = {0, 5, 0};
    // A single used symbol still gets a code of length 1, while unused ones get 0.
    EXPECT_EQ(rartest::huffmanLengths(lone, 3, 15), (std::vector<std::uint8_t>{0, 1, 0}));
}

}  // namespace
