// Corrupt RAR 1.5 and 2.0 streams end as BadData: no crash, no hang, no output past the size.
#include <gtest/gtest.h>

#include <random>

#include "rar20_stream_builder.h"

namespace unrar::test {
namespace {

// Writes two zero header bits, then 19 four-bit lengths, then the number firstCode itself as one
// code in that symbol's length (5 bits if the length is 0). 64 bytes of 0xff follow, so the input
// does not end right at that point.
std::vector<std::uint8_t> lengthCodeOnly(const std::vector<std::uint8_t>& codeLengths, std::uint32_t firstCode) {
    BitWriter w;
    w.put(0, 2);
    for (std::uint8_t l : codeLengths) w.put(l, 4);
    w.put(firstCode, codeLengths[firstCode] == 0 ? 5 : codeLengths[firstCode]);
    for (int i = 0; i < 64; ++i) w.put(0xff, 8);
    return w.bytes();
}

TEST(Unpack20BadInput, RejectsBrokenTables) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> stream;
    };
    // With all lengths 5, each symbol's canonical code equals its index, so writing 16 in 5 bits
    // is symbol 16.
    std::vector<std::uint8_t> five(19, 5);
    Case cases[] = {
        {"more codes than fit", lengthCodeOnly(std::vector<std::uint8_t>(19, 1), 0)},
        {"repeat with nothing before it", lengthCodeOnly(five, 16)},
        {"truncated table", [] {
             BitWriter w;
             uniformLz().write(w);
             auto b = w.bytes();
             b.resize(b.size() / 2);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        auto d = makeRar20Decoder();
        // The declared size is 10 bytes.
        EXPECT_EQ(run(*d, c.stream, 10).result, Result::BadData) << c.what;
    }
}

TEST(Unpack20BadInput, BitPatternWithoutCodeIsBadData) {
    Tables20 t = uniformLz();
    std::fill(t.lengths.begin(), t.lengths.begin() + Tables20::kMain, 0);
    t.lengths['a'] = 1;  // code 0; the pattern 1 means nothing
    BitWriter w;
    t.write(w);
    // The 0 bit decodes to 'a'; the 1 bit that follows matches no code, and 2 bytes are declared.
    w.put(0, 1);
    w.put(1, 1);
    auto d = makeRar20Decoder();
    EXPECT_EQ(run(*d, w.bytes(), 2).result, Result::BadData);
}

TEST(Unpack20BadInput, DataEndingEarlyIsBadDataAndSpoilsTheSolidRun) {
    Tables20 t = uniformLz();
    BitWriter w;
    t.write(w);
    // Only four literals stand behind a declared size of 100, so the input runs out.
    for (int i = 0; i < 4; ++i) t.main().put(w, 'x');
    auto d = makeRar20Decoder();
    EXPECT_EQ(run(*d, w.bytes(), 100).result, Result::BadData);
    BitWriter next;
    t.main().put(next, 'y');
    // A solid entry that continues the failed one is refused, even though 'y' is valid under the
    // tables.
    EXPECT_EQ(run(*d, next.bytes(), 1, true).result, Result::BadData);
}

TEST(BadInput, RandomStreamsStayWithinTheDeclaredSize) {
    // The fixed seed makes every round repeatable.
    std::mt19937 rng(20);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> junk(1 + rng() % 3000);
        for (auto& b : junk) b = static_cast<std::uint8_t>(rng());
        // A valid 2.0 table header up front lets the junk reach the LZ and audio decoders.
        if (round % 2 == 0) {
            BitWriter w;
            Tables20 t = uniformLz();
            // Every fourth round writes an audio header with 1 to 3 channels, and all 257 symbols
            // of each channel get length 9.
            if (round % 4 == 0) {
                t.audio = true;
                t.channels = 1 + round % 3;
                t.lengths.assign(static_cast<std::size_t>(t.channels * Tables20::kAudio), 9);
            }
            t.write(w);
            auto head = w.bytes();
            junk.insert(junk.begin(), head.begin(), head.end());
        }
        // The declared size ranges from 0 to 199,999 bytes.
        const std::uint64_t size = rng() % 200000;
        for (auto make : {makeRar15Decoder, makeRar20Decoder}) {
            auto d = make();
            Decoded out = run(*d, junk, size);
            EXPECT_TRUE(out.result == Result::Ok || out.result == Result::BadData) << round;
            // Output never exceeds the declared size, and Ok requires exactly that many bytes.
            EXPECT_LE(out.bytes.size(), size);
            if (out.result == Result::Ok) {
                EXPECT_EQ(out.bytes.size(), size);
            }
        }
    }
}

}  // namespace
}  // namespace unrar::test
