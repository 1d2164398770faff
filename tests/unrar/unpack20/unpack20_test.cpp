// RAR 2.0 streams built symbol by symbol: each LZ code, table switches, the multimedia mode,
// solid continuation and the block sizes handed to the output.
#include <gtest/gtest.h>

#include "rar20_stream_builder.h"

namespace unrar::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Unpack20, DecodesEveryKindOfLzCode) {
    Tables20 t = uniformLz();
    t.lengths['z'] = 13;  // long codes take the decoder's slow path
    t.lengths['y'] = 15;
    Code main = t.main(), dist = t.dist(), rep = t.rep();
    BitWriter w;
    t.write(w);
    for (char c : std::string("abc")) main.put(w, c);
    main.put(w, 270), dist.put(w, 2);                 // length 3, distance 3
    main.put(w, 262), w.put(0, 2);                    // length 2, short distance 5
    main.put(w, 256);                                 // the last match again
    main.put(w, 259), rep.put(w, 9), w.put(1, 1);     // third-last distance (3), length 13
    main.put(w, 'z'), main.put(w, 'y');
    main.put(w, 278), w.put(1, 1), dist.put(w, 26), w.put(0, 12);  // 12 at 8193: one longer
    main.put(w, 257), rep.put(w, 0);                  // 2 at 8193: two longer
    main.put(w, 270), dist.put(w, 36), w.put(0, 16);  // 3 at 262145: two longer
    std::string expected = std::string("abcabcbcab") + "cabcabcabcabc" + "zy" + std::string(13 + 4 + 5, '\0');

    auto d = makeRar20Decoder();
    ASSERT_NE(d, nullptr);
    Decoded out = run(*d, w.bytes(), expected.size());
    EXPECT_EQ(out.result, Result::Ok);
    EXPECT_EQ(out.bytes, expected);
}

TEST(Unpack20, NewTablesMayBeCodedAsChangesToTheOldOnes) {
    Tables20 first = uniformLz();
    Tables20 second = first;
    std::fill(second.lengths.begin(), second.lengths.end(), 0);
    second.lengths['b'] = 1;
    second.lengths['c'] = 2;
    second.lengths[269] = 2;
    BitWriter w;
    first.write(w);
    first.main().put(w, 'a');
    first.main().put(w, 269);
    second.write(w, &first.lengths);
    for (char c : std::string("bcb")) second.main().put(w, c);

    auto d = makeRar20Decoder();
    Decoded out = run(*d, w.bytes(), 4);
    EXPECT_EQ(out.result, Result::Ok);
    EXPECT_EQ(out.bytes, "abcb");
}

TEST(Unpack20, AudioBlocksInterleaveChannelsAndReturnToLz) {
    Tables20 audio;
    audio.audio = true;
    audio.channels = 2;
    audio.lengths.assign(2 * Tables20::kAudio, 9);
    Tables20 lz = uniformLz();
    BitWriter w;
    audio.write(w);
    // Each byte is the channel's previous byte minus the delta while the predictor is untuned.
    audio.channel(0).put(w, 246);  // channel 0: 10
    audio.channel(1).put(w, 0);    // channel 1: 0
    audio.channel(0).put(w, 3);    // channel 0: 7
    audio.channel(1).put(w, 255);  // channel 1: 1
    audio.channel(0).put(w, 256);
    lz.write(w);
    lz.main().put(w, 'z');

    auto d = makeRar20Decoder();
    Decoded out = run(*d, w.bytes(), 5);
    EXPECT_EQ(out.result, Result::Ok);
    EXPECT_EQ(out.bytes, std::string("\x0a\x00\x07\x01z", 5));
}

TEST(Unpack20, AudioPredictorTunesItselfTowardsTheSmallestError) {
    // A ramp of single steps: after 32 bytes the weight of the last delta rises to 1, which
    // leaves the prediction unchanged, so the same delta keeps the ramp; lowering it would not.
    Tables20 audio;
    audio.audio = true;
    audio.lengths.assign(Tables20::kAudio, 9);
    BitWriter w;
    audio.write(w);
    std::string expected;
    for (int i = 1; i <= 40; ++i) {
        audio.channel(0).put(w, 255);
        expected.push_back(static_cast<char>(i));
    }
    auto d = makeRar20Decoder();
    Decoded out = run(*d, w.bytes(), expected.size());
    EXPECT_EQ(out.result, Result::Ok);
    EXPECT_EQ(out.bytes, expected);
}

TEST(Unpack20, SolidEntryContinuesWindowAndTrailingTables) {
    Tables20 first = uniformLz();
    Tables20 second = uniformLz(10);
    BitWriter one;
    first.write(one);
    for (char c : std::string("hello")) first.main().put(one, c);
    first.main().put(one, 269);  // tables for the next entry after this one's last byte
    second.write(one);
    BitWriter two;
    second.main().put(two, 272), second.dist().put(two, 4), two.put(0, 1);  // 5 at distance 5
    second.main().put(two, '!');

    auto d = makeRar20Decoder();
    Decoded a = run(*d, one.bytes(), 5);
    EXPECT_EQ(a.result, Result::Ok);
    EXPECT_EQ(a.bytes, "hello");
    Decoded b = run(*d, two.bytes(), 6, true);
    EXPECT_EQ(b.result, Result::Ok);
    EXPECT_EQ(b.bytes, "hello!");
}

Bytes longRun(std::size_t repeats) {
    Tables20 t = uniformLz();
    BitWriter w;
    t.write(w);
    t.main().put(w, 'a');
    t.main().put(w, 297), w.put(31, 5), t.dist().put(w, 0);  // 258 bytes at distance 1
    for (std::size_t i = 0; i < repeats; ++i) t.main().put(w, 256);
    return w.bytes();
}

TEST(Unpack20, HandsLargeBlocksAndStopsAtTheDeclaredSize) {
    const std::size_t size = 700000;  // the last match runs past it
    const auto stream = longRun(2713);
    MemoryInput in(stream.data(), stream.size());
    MemoryOutput out;
    EntryParams e;
    e.unpackedSize = size;
    auto d = makeRar20Decoder();
    EXPECT_EQ(d->decode(in, out, e), Result::Ok);
    EXPECT_EQ(out.bytes, std::string(size, 'a'));
    ASSERT_GT(out.blocks.size(), 1u);
    for (std::size_t i = 0; i + 1 < out.blocks.size(); ++i) EXPECT_GE(out.blocks[i], 64u * 1024) << i;
}

TEST(Unpack20, StopsWhenTheOutputRefuses) {
    const auto stream = longRun(2713);
    MemoryInput in(stream.data(), stream.size());
    MemoryOutput out;
    out.refuseAfter = 0;
    EntryParams e;
    e.unpackedSize = 700000;
    auto d = makeRar20Decoder();
    EXPECT_EQ(d->decode(in, out, e), Result::Aborted);
    EXPECT_EQ(out.blocks.size(), 1u);
}

}  // namespace
}  // namespace unrar::test
