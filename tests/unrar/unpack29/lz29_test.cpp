#include <gtest/gtest.h>

#include "decode29_support.h"
#include "lz29_writer.h"

using namespace lz29test;
using unrar::Result;

namespace {

// Decodes what the writer holds as one non-solid entry of the size the writer expects.
Decoded decodeStream(LzWriter& w) {
    auto decoder = unrar::makeRar29Decoder();
    auto size = w.takeExpected().size();
    return decodeWith(*decoder, w.take(), size);
}

TEST(Lz29, LiteralsAndMatchesOfEveryKind) {
    LzWriter w;
    w.tables();
    w.literals("abcdefgh");
    w.match(9, 3);       // overlapping copy
    w.match(4, 8);       // distance slot with extra bits
    w.shortDistance(5);  // 263..270 family
    w.repeatLast();      // 258: last length and distance
    w.literals("XYZ");
    w.oldDistance(1, 6);  // 259..262: an older distance, moved to the front
    w.oldDistance(0, 3);
    w.endOfEntry();
    std::string expected = w.expected();
    auto got = decodeStream(w);
    ASSERT_EQ(got.result, Result::Ok);
    EXPECT_EQ(got.text, expected);
}

TEST(Lz29, LongDistancesUseTheLowDistanceCodeAndItsRepeat) {
    LzWriter w;
    w.tables();
    std::string seed;
    for (int i = 0; i < 300000; ++i) seed += static_cast<char>('a' + (i * 7 + i / 13) % 26);
    w.literals(seed);
    w.match(10, 1000);       // slot above 9: high bits plus a low-distance symbol
    w.match(5, 1000, true);  // the low bits as "repeat the last ones"...
    for (int i = 0; i < 14; ++i) w.match(4 + i, 1000);
    w.match(20, 0x20F8);     // ...for 15 more long distances; +1 length past 0x2000
    w.match(6, 1003);        // then a low-distance symbol again
    w.match(9, 0x40001);     // +2 length past 0x40000
    w.endOfEntry();
    std::string expected = w.expected();
    auto got = decodeStream(w);
    ASSERT_EQ(got.result, Result::Ok);
    EXPECT_EQ(got.text, expected);
}

TEST(Lz29, CodesLongerThanTheLookupTable) {
    LzWriter w;
    // A skewed code: literals 'a'..'d' short, everything else at 12 to 15 bits.
    auto& len = w.lengths();
    for (int i = 0; i < kMainSymbols; ++i) len[i] = 0;
    len['a'] = 2;
    len['b'] = 2;
    len['c'] = 3;
    len['d'] = 4;
    for (int i = 0; i < 32; ++i) len['A' + i] = 12;
    for (int i = 0; i < 64; ++i) len[128 + i] = 15;
    len[256] = 5;
    w.tables();
    w.literals("abcdABCD");
    for (int i = 128; i < 192; ++i) w.literal(static_cast<char>(i));
    w.literals("dcba");
    w.endOfEntry();
    std::string expected = w.expected();
    auto got = decodeStream(w);
    ASSERT_EQ(got.result, Result::Ok);
    EXPECT_EQ(got.text, expected);
}

TEST(Lz29, NewTablesMidEntrySentAsChangesToTheOldOnes) {
    LzWriter w;
    w.tables();
    w.literals("first part ");
    w.newTable();
    auto& len = w.lengths();
    for (int i = 0; i < 128; ++i) len[i] = 8;
    for (int i = 128; i < kMainSymbols; ++i) len[i] = 9;
    w.tables(true);
    w.literals("second part");
    w.match(4, 11);
    w.endOfEntry();
    std::string expected = w.expected();
    auto got = decodeStream(w);
    ASSERT_EQ(got.result, Result::Ok);
    EXPECT_EQ(got.text, expected);
}

TEST(Lz29, TableRunsOfRepeatsAndZeros) {
    // The bit-length codes 16..19 by hand: 18 zeros, then lengths 9 repeated by 16 and 17.
    LzWriter w;
    auto& bits = w.bits();
    bits.put(0, 2);
    for (int i = 0; i < 20; ++i) bits.put(5, 4);
    int i = 0;
    auto sym = [&](int s) { bits.put(static_cast<std::uint32_t>(s), 5); };
    sym(19), bits.put(97 - 11, 7), i += 97;  // symbols 0..96 absent
    sym(9), ++i;                             // 'a'
    sym(16), bits.put(1, 3), i += 4;         // 'b'..'e' copy the 9
    sym(18), bits.put(7, 3), i += 10;        // 10 more absent
    sym(9), ++i;
    sym(17), bits.put(0, 7), i += 11;
    while (i < 256) sym(0), ++i;
    sym(9), ++i;  // 256
    while (i < kTable) {
        int n = std::min(kTable - i, 138);
        if (n >= 11) {
            sym(19), bits.put(static_cast<std::uint32_t>(n - 11), 7), i += n;
        } else {
            sym(0), ++i;
        }
    }
    // Codes in use: 'a'..'e' and 112..123 plus 256, all nine bits, in symbol order.
    std::vector<int> used;
    for (int s = 97; s <= 101; ++s) used.push_back(s);
    for (int s = 112; s <= 123; ++s) used.push_back(s);
    used.push_back(256);
    auto put = [&](int s) {
        auto at = std::find(used.begin(), used.end(), s) - used.begin();
        bits.put(static_cast<std::uint32_t>(at), 9);
    };
    for (int s : {97, 101, 112, 123, 99}) put(s);
    put(256);
    bits.put(0, 2);
    auto got = decodeWith(*unrar::makeRar29Decoder(), w.take(), 5);
    ASSERT_EQ(got.result, Result::Ok);
    EXPECT_EQ(got.text, std::string("aep{c"));
}

TEST(Lz29, EntryWithoutEndCodeEndsAtItsSize) {
    LzWriter w;
    w.tables();
    w.literals("no end code here");
    std::string expected = w.expected();
    auto got = decodeStream(w);
    ASSERT_EQ(got.result, Result::Ok);
    EXPECT_EQ(got.text, expected);
}

TEST(Lz29, SolidEntriesShareWindowTablesAndDistances) {
    auto decoder = unrar::makeRar29Decoder();
    LzWriter w;
    w.tables();
    w.literals("shared window text");
    w.match(4, 3);
    w.endOfEntry(false);  // next entry keeps the tables
    auto first = decodeWith(*decoder, w.take(), w.takeExpected().size());
    ASSERT_EQ(first.result, Result::Ok);

    w.match(18, 22);      // reaches back into the first entry
    w.oldDistance(1, 4);  // distances carried over too
    w.endOfEntry(true);   // next entry brings new tables
    std::string second = w.takeExpected();
    auto got = decodeWith(*decoder, w.take(), second.size(), true);
    ASSERT_EQ(got.result, Result::Ok);
    EXPECT_EQ(got.text, second);

    w.tables(true);
    w.match(6, 40);
    w.endOfEntry();
    std::string third = w.takeExpected();
    got = decodeWith(*decoder, w.take(), third.size(), true);
    ASSERT_EQ(got.result, Result::Ok);
    EXPECT_EQ(got.text, third);

    // A non-solid entry starts afresh: the same stream without tables is corrupt.
    w.match(3, 2);
    w.endOfEntry();
    w.takeExpected();
    EXPECT_EQ(decodeWith(*decoder, w.take(), 3).result, Result::BadData);
}

TEST(Lz29, OutputComesInLargeBlocks) {
    LzWriter w;
    w.tables();
    w.literals("0123456789abcdef");
    while (w.expected().size() < 3u * 1024 * 1024) w.match(255, 16);
    w.endOfEntry();
    std::string expected = w.expected();
    auto packed = w.take();
    unrar::MemoryInput in(packed.data(), packed.size());
    StringOutput out;
    unrar::EntryParams params;
    params.unpackedSize = expected.size();
    params.dictionarySize = 64 * 1024;
    auto decoder = unrar::makeRar29Decoder();
    ASSERT_EQ(decoder->decode(in, out, params), Result::Ok);
    EXPECT_EQ(out.text, expected);
    ASSERT_GT(out.sizes.size(), 1u);
    for (std::size_t i = 0; i + 1 < out.sizes.size(); ++i) EXPECT_GE(out.sizes[i], 64u * 1024) << i;
}

TEST(Lz29, RefusingOutputAborts) {
    LzWriter w;
    w.tables();
    w.literals("0123456789abcdef");
    while (w.expected().size() < 3u * 1024 * 1024) w.match(255, 16);
    w.endOfEntry();
    auto size = w.takeExpected().size();
    const auto packed = w.take();
    unrar::MemoryInput in(packed.data(), packed.size());
    StringOutput out;
    out.refuseAfter = 1;
    unrar::EntryParams params;
    params.unpackedSize = size;
    params.dictionarySize = 64 * 1024;
    auto decoder = unrar::makeRar29Decoder();
    EXPECT_EQ(decoder->decode(in, out, params), Result::Aborted);
    EXPECT_LT(out.text.size(), size);
}

}  // namespace
