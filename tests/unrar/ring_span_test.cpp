// Spans of a ring buffer: the pieces a span of stream positions lies in, and copies between rings.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "ring_span.h"

namespace unrar {
namespace {

struct PieceCase {
    const char* name;
    std::uint64_t from, to;
    std::vector<std::pair<std::size_t, std::size_t>> pieces;  // ring offset and length
};

// A ring of 16 bytes.
const PieceCase kPieceCases[] = {
    {"Empty", 5, 5, {}},
    {"Inside", 3, 9, {{3, 6}}},
    {"EndsAtTheRingsEnd", 10, 16, {{10, 6}}},
    {"WrapsOnce", 13, 20, {{13, 3}, {0, 4}}},
    {"LaterRound", 16 * 5 + 2, 16 * 5 + 7, {{2, 5}}},
    {"WholeRingFromItsMiddle", 40, 56, {{8, 8}, {0, 8}}},
};

void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

class RingPieces : public testing::TestWithParam<PieceCase> {};

TEST_P(RingPieces, ComeInStreamOrderUpToTheRingsEnd) {
    const PieceCase& c = GetParam();
    std::uint8_t ring[16];
    std::vector<std::pair<std::size_t, std::size_t>> got;
    EXPECT_TRUE(forEachRingPiece(ring, sizeof ring, c.from, c.to, [&](std::uint8_t* p, std::size_t n) {
        got.emplace_back(static_cast<std::size_t>(p - ring), n);
        return true;
    }));
    EXPECT_EQ(got, c.pieces);
}

INSTANTIATE_TEST_SUITE_P(Each, RingPieces, testing::ValuesIn(kPieceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RingPieces, StopAtTheFirstRefusal) {
    std::uint8_t ring[16];
    int calls = 0;
    EXPECT_FALSE(forEachRingPiece(ring, sizeof ring, 13, 20, [&](std::uint8_t*, std::size_t) { return ++calls > 1; }));
    EXPECT_EQ(calls, 1);
}

TEST(RingSpanCopy, KeepsEachPositionsByteInALargerRing) {
    // Positions 20 to 35 of a stream: in the small ring they wrap, in the large one they do not.
    std::uint8_t small[16], large[64] = {};
    for (std::uint64_t p = 20; p < 36; ++p) small[p % 16] = static_cast<std::uint8_t>(p);
    copyRingSpan(small, sizeof small, large, sizeof large, 20, 36);
    for (std::uint64_t p = 20; p < 36; ++p) EXPECT_EQ(large[p % 64], p) << p;
    EXPECT_EQ(large[19], 0);
    EXPECT_EQ(large[36], 0);
}

TEST(RingSpanCopy, WrapsInTheTargetToo) {
    // Positions 60 to 71: whole in neither ring.
    std::uint8_t from[32], to[64] = {};
    for (std::uint64_t p = 60; p < 72; ++p) from[p % 32] = static_cast<std::uint8_t>(p);
    copyRingSpan(from, sizeof from, to, sizeof to, 60, 72);
    for (std::uint64_t p = 60; p < 72; ++p) EXPECT_EQ(to[p % 64], p) << p;
}

}  // namespace
}  // namespace unrar
