// RAR 1.5 streams are adaptive from the first bit, so only their opening symbols are built by
// hand here; the corpus archives cover longer runs of literals.
#include <gtest/gtest.h>

#include "rar20_stream_builder.h"

namespace unrar::test {
namespace {

// A flag byte of all literals (second entry of the flag order: 00001), then 'a' at its initial
// place 97 (11-bit code 11110100001), moved to the front by its use, so twice more at place 0.
std::vector<std::uint8_t> threeLiterals() {
    BitWriter w;
    w.put(0b00001, 5);
    w.put(0b11110100001, 11);
    w.put(0, 5);
    w.put(0, 5);
    return w.bytes();
}

TEST(Unpack15, DecodesLiteralsThroughTheAdaptiveOrder) {
    auto d = makeRar15Decoder();
    ASSERT_NE(d, nullptr);
    Decoded out = run(*d, threeLiterals(), 3);
    EXPECT_EQ(out.result, Result::Ok);
    EXPECT_EQ(out.bytes, "aaa");
}

// Flag byte 11000000 (place 64 of the flag order: 10001011): two literals, then three short
// matches. 'a' and 'b' sit at places 97 and 98 (11-bit codes). Short match "0": length 2 at the
// short-distance order's place 1 (00001), which holds distance 2 and then moves to place 0.
// "11111111" repeats the last match; "0 00000" takes place 0, now distance 2.
TEST(Unpack15, DecodesShortMatchesThroughTheirAdaptiveDistances) {
    BitWriter w;
    w.put(0b10001011, 8);
    w.put(0b11110100001, 11);
    w.put(0b11110100010, 11);
    w.put(0, 1), w.put(0b00001, 5);
    w.put(0b11111111, 8);
    w.put(0, 1), w.put(0b00000, 5);
    auto d = makeRar15Decoder();
    Decoded out = run(*d, w.bytes(), 8);
    EXPECT_EQ(out.result, Result::Ok);
    EXPECT_EQ(out.bytes, "abababab");
}

// Flag byte 1101 (place 48: 0111011): 'a', 'b', then a long match, the flags' second choice
// while literals weigh more. Length code "1" (0), distance high byte from place 0 (0000) and 7
// low bits 0000010: distance 2, whose length gains 3 and, being within 256, 8 more.
TEST(Unpack15, DecodesLongMatches) {
    BitWriter w;
    w.put(0b0111011, 7);
    w.put(0b11110100001, 11);
    w.put(0b11110100010, 11);
    w.put(1, 1), w.put(0b0000, 4), w.put(0b0000010, 7);
    auto d = makeRar15Decoder();
    Decoded out = run(*d, w.bytes(), 13);
    EXPECT_EQ(out.result, Result::Ok);
    EXPECT_EQ(out.bytes, "ababababababa");
}

// 24 literals under all-literal flags ("00001", then the same flag byte at place 0: "00000")
// switch to the mode without flags. There a coded 0 escapes, so places shift by one: 'b' (place
// 98) is coded as 99. The escape "0 1" is a match of 4 whose distance is a place-2 code (0) and
// 5 bits (2); the escape "1" returns to flags.
TEST(Unpack15, LongLiteralRunsDropTheFlags) {
    BitWriter w;
    w.put(0b00001, 5);
    w.put(0b11110100001, 11);
    for (int i = 0; i < 7; ++i) w.put(0, 5);
    for (int group = 0; group < 2; ++group)
        for (int i = 0; i < 9; ++i) w.put(0, 5);  // flag byte, 8 literals
    w.put(0b11110100011, 11);
    w.put(0, 5), w.put(0b01, 2), w.put(0, 5), w.put(0b00010, 5);
    w.put(0, 5), w.put(1, 1);
    w.put(0, 5), w.put(0, 5);
    auto d = makeRar15Decoder();
    Decoded out = run(*d, w.bytes(), 30);
    EXPECT_EQ(out.result, Result::Ok);
    EXPECT_EQ(out.bytes, std::string(24, 'a') + "babab" + "a");
}

TEST(Unpack15, TruncatedStreamIsBadData) {
    auto d = makeRar15Decoder();
    auto stream = threeLiterals();
    stream.resize(2);
    EXPECT_EQ(run(*d, stream, 3).result, Result::BadData);
}

TEST(Unpack15, EmptyEntryNeedsNoData) {
    auto d = makeRar15Decoder();
    Decoded out = run(*d, {}, 0);
    EXPECT_EQ(out.result, Result::Ok);
    EXPECT_EQ(out.bytes, "");
}

}  // namespace
}  // namespace unrar::test
