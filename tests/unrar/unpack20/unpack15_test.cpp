// RAR 1.5 streams are adaptive from the first bit, so only the opening symbols can be built by
// hand; the corpus archives cover the rest.
#include <gtest/gtest.h>

#include "stream_builder.h"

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
