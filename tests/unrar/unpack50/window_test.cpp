// The window's match copy against copying one byte at a time: every kind of distance (runs,
// short patterns, step sizes and their neighbours, the whole ring), at every stage of the ring.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "unpack50/window.h"

namespace {

using unrar::rar50::Window;

constexpr std::size_t kRing = std::size_t{1} << 18;

struct Stage {
    const char* name;
    std::uint64_t pos;  // stream position of the match
};

// The first lap with room after the match, its last bytes, after the ring has wrapped, and across
// the ring's end.
const Stage kStages[] = {
    {"FirstLap", 70000},
    {"EndOfFirstLap", kRing - 4200},
    {"Wrapped", 3 * kRing + 123457},
    {"AcrossTheEnd", 5 * kRing - 1000},
};

class WindowCopy : public testing::TestWithParam<Stage> {};

TEST_P(WindowCopy, GivesWhatByteByByteCopyingGives) {
    const std::uint64_t pos = GetParam().pos;
    const std::size_t distances[] = {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 100, 4099, 60000, kRing - 1, kRing};
    const std::size_t lengths[] = {2, 3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 127, 128, 129, 1000, 4100};
    std::mt19937 rng(1);
    std::vector<std::uint8_t> ring(kRing);
    for (auto& b : ring) b = static_cast<std::uint8_t>(rng());

    Window w;
    ASSERT_TRUE(w.reserve(kRing, 0, 0));
    for (std::size_t distance : distances) {
        if (distance > pos) continue;
        for (std::size_t length : lengths) {
            std::copy(ring.begin(), ring.end(), w.data());
            std::vector<std::uint8_t> expected = ring;
            for (std::size_t i = 0; i < length; ++i)
                expected[(pos + i) % kRing] = expected[(pos + i - distance) % kRing];
            w.copyMatch(pos, length, distance);
            // In the first lap only what lies before the match's end is live.
            std::size_t live = pos + length < kRing ? static_cast<std::size_t>(pos + length) : kRing;
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < live; ++i) wrong += w.data()[i] != expected[i];
            EXPECT_EQ(wrong, 0u) << "distance " << distance << ", length " << length;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Each, WindowCopy, testing::ValuesIn(kStages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
