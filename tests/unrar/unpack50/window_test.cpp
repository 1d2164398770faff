// The window's match copy, as the decoder's symbol sink makes it, against copying one byte at a
// time: every kind of distance (runs, short patterns, step sizes and their neighbours, the whole
// ring) and length, at every stage of the ring.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "unpack50/window_output.h"

namespace {

using unrar::Result;
using unrar::rar50::WindowOutput;
using unrar::rar50::WindowSink;

// The smallest ring the window makes.
constexpr std::size_t kRing = std::size_t{1} << 18;

struct Stage {
    const char* name;
    std::uint64_t pos;  // stream position of the first match
};

// The first lap with room after the matches, its last bytes, after the ring has wrapped, and
// across the ring's end.
const Stage kStages[] = {
    {"FirstLap", 70000},
    {"EndOfFirstLap", kRing - 4200},
    {"Wrapped", 3 * kRing + 123457},
    {"AcrossTheEnd", 5 * kRing - 1000},
};

class Collect : public unrar::UnpackedOutput {
public:
    bool write(const std::uint8_t* data, std::size_t n) override {
        bytes.insert(bytes.end(), data, data + n);
        return true;
    }
    std::vector<std::uint8_t> bytes;
};

class WindowCopy : public testing::TestWithParam<Stage> {};

TEST_P(WindowCopy, GivesWhatByteByByteCopyingGives) {
    const std::uint64_t pos = GetParam().pos;
    const std::size_t distances[] = {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 100, 4099, 60000, kRing - 1, kRing};
    const std::size_t lengths[] = {2, 3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 127, 128, 129, 1000, 4100};
    std::mt19937 rng(1);
    std::vector<std::uint8_t> lead(pos);
    for (auto& b : lead) b = static_cast<std::uint8_t>(rng());

    for (std::size_t distance : distances) {
        if (distance > pos) continue;
        WindowOutput window;
        Collect out;
        unrar::EntryParams entry;
        entry.unpackedSize = UINT64_MAX;
        entry.dictionarySize = kRing;
        ASSERT_EQ(window.begin(entry, true, out), Result::Ok);
        WindowSink sink(window);
        ASSERT_EQ(sink.literals(lead.data(), lead.size(), false), Result::Ok);
        // Each match starts where the one before ended, a little further on every time.
        std::vector<std::uint8_t> expected = lead;
        for (std::size_t length : lengths) {
            ASSERT_EQ(sink.symbol(false), Result::Ok);
            ASSERT_EQ(sink.match(static_cast<std::uint32_t>(length), distance), Result::Ok);
            for (std::size_t i = 0; i < length; ++i) expected.push_back(expected[expected.size() - distance]);
        }
        ASSERT_EQ(sink.finish(), Result::Ok);
        ASSERT_EQ(out.bytes.size(), expected.size());
        std::size_t wrong = 0;
        for (std::size_t i = pos; i < expected.size(); ++i) wrong += out.bytes[i] != expected[i];
        EXPECT_EQ(wrong, 0u) << "distance " << distance;
    }
}

INSTANTIATE_TEST_SUITE_P(Each, WindowCopy, testing::ValuesIn(kStages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
