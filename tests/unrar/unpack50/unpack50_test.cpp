#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "decoder.h"
#include "rar5_stream_writer.h"
#include "rar5_stream_builder.h"

using namespace rar5test;
using unrar::Result;

namespace {

using Bytes = std::vector<std::uint8_t>;

class VectorOutput : public unrar::UnpackedOutput {
public:
    bool write(const std::uint8_t* data, std::size_t n) override {
        if (bytes.size() + n > refuseBeyond) return false;
        bytes.insert(bytes.end(), data, data + n);
        return true;
    }
    Bytes bytes;
    std::size_t refuseBeyond = std::numeric_limits<std::size_t>::max();
};

Result decode(unrar::Decoder& d, const Bytes& packed, std::uint64_t size, Bytes* out = nullptr,
              bool solid = false, std::uint64_t dictionary = 1 << 22, int algorithmVersion = 0) {
    unrar::MemoryInput in(packed.data(), packed.size());
    VectorOutput o;
    unrar::EntryParams e;
    e.unpackedSize = size;
    e.dictionarySize = dictionary;
    e.solid = solid;
    e.algorithmVersion = algorithmVersion;
    Result r = d.decode(in, o, e);
    if (out) *out = o.bytes;
    return r;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(Rar50Decoder, LiteralsMatchesAndRepeats) {
    Builder b;
    b.w.beginBlock(Tables::full());
    b.lits("abcdefgh");
    b.match(4, 8);      // abcd
    b.match(12, 1);     // a run from a distance shorter than the length
    b.lits("xyz");
    b.match(5, 15);
    b.repeat(1, 6);     // back to distance 1
    b.repeat(2, 3);     // distance 8
    b.lits("0123456789");
    b.match(7, 30);
    b.repeat(3, 9);
    b.repeatLast();
    b.w.endBlock({.last = true});

    auto d = unrar::makeRar50Decoder();
    ASSERT_NE(d, nullptr);
    Bytes out;
    ASSERT_EQ(decode(*d, b.w.bytes(), b.output.size(), &out), Result::Ok);
    EXPECT_EQ(out, b.output);
}

TEST(Rar50Decoder, LongDistancesCarryTheirLengthBonus) {
    // Distances over 0x100, 0x2000 and 0x40000 add one each to the coded length.
    Builder b;
    b.w.beginBlock(Tables::full());
    std::mt19937 rng(7);
    while (b.window.size() < 0x50000) b.lit(static_cast<std::uint8_t>(rng()));
    for (std::uint64_t dist : {0x100ull, 0x101ull, 0x2000ull, 0x2001ull, 0x40000ull, 0x40001ull, 0x4FFFFull}) {
        b.match(5, dist);
        b.match(4097, dist);  // the longest length code
    }
    b.w.endBlock({.last = true});

    auto d = unrar::makeRar50Decoder();
    Bytes out;
    ASSERT_EQ(decode(*d, b.w.bytes(), b.output.size(), &out), Result::Ok);
    EXPECT_EQ(out, b.output);
}

TEST(Rar50Decoder, FifteenBitCodesAndIncompleteTables) {
    // Codes of every length from 1 to 15, so both the quick table and the long path are used.
    Tables t;
    for (int i = 0; i < 15; ++i) t.main()['a' + i] = static_cast<std::uint8_t>(i + 1);
    t.main()[262] = 15;
    t.dist()[0] = 1;  // a lone code: the table is incomplete
    // The bit-length code of length 14 is itself 15 bits long.
    t.lengthCodeLengths = std::array<std::uint8_t, 20>{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 15, 5, 5, 5, 5, 5};
    Builder b;
    b.w.beginBlock(t);
    for (int i = 14; i >= 0; --i) b.lit(static_cast<std::uint8_t>('a' + i));
    b.match(2, 1);
    b.lit('a');
    b.w.endBlock({.last = true});

    auto d = unrar::makeRar50Decoder();
    Bytes out;
    ASSERT_EQ(decode(*d, b.w.bytes(), b.output.size(), &out), Result::Ok);
    EXPECT_EQ(out, b.output);
}

TEST(Rar50Decoder, Rar7TablesCarry80DistanceCodes) {
    Builder b;
    b.w.beginBlock(Tables::full(kDistRar7));
    b.lits("seventy codes");
    b.match(6, 13);
    b.w.endBlock({.last = true});
    auto d = unrar::makeRar50Decoder();
    Bytes out;
    ASSERT_EQ(decode(*d, b.w.bytes(), b.output.size(), &out, false, 1 << 20, 1), Result::Ok);
    EXPECT_EQ(out, b.output);

    // The widest distance code, far beyond any window this decoder keeps.
    StreamWriter far;
    far.beginBlock(Tables::full(kDistRar7));
    far.literal('x');
    far.match(10, (std::uint64_t{1} << 38) + 12345);
    far.endBlock({.last = true});
    EXPECT_EQ(decode(*d, far.bytes(), 11, nullptr, false, 1 << 20, 1), Result::BadData);
}

TEST(Rar50Decoder, BlocksReuseOrReplaceTheTables) {
    Builder b;
    b.w.beginBlock(Tables::full());
    b.lits("first block ");
    b.w.endBlock({});
    b.w.beginBlock(std::nullopt);  // same tables
    b.match(6, 12);
    b.lits("second ");
    b.w.endBlock({.sizeBytes = 3});
    Tables other;
    for (int i = 0; i < 256; ++i) other.main()[i] = 8;
    b.w.beginBlock(other);  // new tables: literals only
    b.lits("third");
    b.w.endBlock({.last = true});

    auto d = unrar::makeRar50Decoder();
    Bytes out;
    ASSERT_EQ(decode(*d, b.w.bytes(), b.output.size(), &out), Result::Ok);
    EXPECT_EQ(out, b.output);
}

struct FilterCase {
    const char* name;
    int type;
    int channels;
    Bytes stored;    // as the packer left it
    Bytes original;  // as it must come out
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

// A longer block for the E8 filter: calls among plain bytes, a JMP it leaves alone, and a call
// too close to the end to carry a whole address.
FilterCase longE8() {
    Bytes stored(63, 0x90), original;
    auto put = [&](std::size_t at, std::uint8_t op, std::uint32_t v) {
        stored[at] = op;
        for (int k = 0; k < 4; ++k) stored[at + 1 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
    };
    put(10, 0xE9, 0x11);
    put(30, 0xE8, 0x100 + 5 + 31);  // the address counts from the byte after the opcode
    put(55, 0xE8, 0x200 + 5 + 56);
    stored[60] = 0xE8;
    original = stored;
    original[31] = 0x00;
    original[32] = 0x01;
    original[56] = 0x00;
    original[57] = 0x02;
    return {"E8Long", E8, 1, stored, original};
}

// The branch filters see positions relative to the entry, so each case sits behind 5 bytes.
const FilterCase kFilters[] = {
    longE8(),
    {"Delta", Delta, 2, deltaEncode({10, 100, 13, 105, 20, 103, 7}, 2), {10, 100, 13, 105, 20, 103, 7}},
    // CALL at entry offset 5: the target 0x10 was stored as 0x10 + 6.
    {"E8", E8, 1, {0xE8, 0x16, 0, 0, 0, 0xE9, 0x16, 0, 0, 0}, {0xE8, 0x10, 0, 0, 0, 0xE9, 0x16, 0, 0, 0}},
    // JMP too; a stored negative target that the offset makes positive gains 2^24.
    {"E8E9", E8E9, 1, {0xE9, 0x16, 0, 0, 0, 0xE8, 0xFF, 0xFF, 0xFF, 0xFF, 0x90},
     {0xE9, 0x10, 0, 0, 0, 0xE8, 0xFF, 0xFF, 0xFF, 0x00, 0x90}},
    // BL words at entry offsets 8 and 12 (word 2 and 3); the last 3 bytes are no whole word.
    {"Arm", Arm, 1, {0, 0, 0, 0, 0x12, 0, 0, 0xEB, 0x13, 0, 0, 0xEA, 1, 2, 3},
     {0, 0, 0, 0, 0x10, 0, 0, 0xEB, 0x13, 0, 0, 0xEA, 1, 2, 3}},
};

class Rar50Filters : public testing::TestWithParam<FilterCase> {};

TEST_P(Rar50Filters, UndoTheTransformOnTheOutputOnly) {
    const FilterCase& c = GetParam();
    Builder b;
    b.w.beginBlock(Tables::full());
    b.lits("head_");
    b.filtered(c.type, c.stored, c.original, c.channels);
    // A match into the filtered block copies the stored bytes, not the filtered ones.
    b.match(static_cast<std::uint32_t>(c.stored.size()), c.stored.size());
    b.lits("tail");
    b.w.endBlock({.last = true});

    auto d = unrar::makeRar50Decoder();
    Bytes out;
    ASSERT_EQ(decode(*d, b.w.bytes(), b.output.size(), &out), Result::Ok);
    EXPECT_EQ(out, b.output);
}

INSTANTIATE_TEST_SUITE_P(Each, Rar50Filters, testing::ValuesIn(kFilters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rar50Decoder, SolidEntriesContinueTheWindowTablesAndDistances) {
    Builder first;
    first.w.beginBlock(Tables::full());
    first.lits("shared words, shared words");
    first.match(9, 26);
    first.w.endBlock({.last = true});

    // Same window and tables: no table in the first block, a repeat of the last distance.
    Builder second = continuation(first);
    second.w.beginBlock(std::nullopt);
    second.repeat(0, 9);
    second.match(12, 35);
    second.lits("abc");
    // An E8 filter: its offset counts from the entry's start (24 + 1), not from the stream's.
    second.filtered(E8, {0xE8, 0x29, 0, 0, 0}, {0xE8, 0x10, 0, 0, 0});
    second.w.endBlock({.last = true});
    const Bytes& secondPacked = second.w.bytes();

    auto d = unrar::makeRar50Decoder();
    Bytes out1, out2;
    ASSERT_EQ(decode(*d, first.w.bytes(), first.output.size(), &out1), Result::Ok);
    EXPECT_EQ(out1, first.output);
    ASSERT_EQ(decode(*d, secondPacked, second.output.size(), &out2, true), Result::Ok);
    EXPECT_EQ(out2, second.output);
    // Not solid: the same data refers to nothing and has no tables.
    EXPECT_EQ(decode(*d, secondPacked, second.output.size()), Result::BadData);
    // After a failure a solid successor cannot be trusted.
    EXPECT_EQ(decode(*d, secondPacked, second.output.size(), nullptr, true), Result::BadData);
}

TEST(Rar50Decoder, LongStreamWrapsTheWindowAcrossBlocks) {
    // Over a megabyte through a 256 KiB dictionary: the ring wraps many times and is flushed in
    // pieces, with filters across flush points and matches as far back as the dictionary goes.
    constexpr std::uint64_t kDict = 256 * 1024;
    std::mt19937 rng(12345);
    Builder b;
    b.w.beginBlock(Tables::full());
    randomStream(b, rng, 1600 * 1024, kDict);
    b.w.endBlock({.last = true});

    auto d = unrar::makeRar50Decoder();
    Bytes out;
    ASSERT_EQ(decode(*d, b.w.bytes(), b.output.size(), &out, false, kDict), Result::Ok);
    EXPECT_TRUE(out == b.output);
}

TEST(Rar50Decoder, SolidEntryWithALargerDictionaryGrowsTheRing) {
    // The first entry wraps its 256 KiB ring; the second declares 1 MiB, so the ring grows and
    // must keep the last 256 KiB where the second entry's matches look for them.
    constexpr std::uint64_t kSmall = 256 * 1024;
    constexpr std::uint64_t kLarge = 1024 * 1024;
    std::mt19937 rng(99);
    Builder first;
    first.w.beginBlock(Tables::full());
    randomStream(first, rng, 300 * 1024, kSmall);
    first.w.endBlock({.last = true});

    Builder second = continuation(first);
    second.w.beginBlock(std::nullopt);
    second.match(300, kSmall - 7);
    randomStream(second, rng, first.window.size() + 900 * 1024, kSmall);
    second.match(1000, kLarge - 3);  // back into the first entry's kept bytes
    second.w.endBlock({.last = true});

    auto d = unrar::makeRar50Decoder();
    Bytes out1, out2;
    ASSERT_EQ(decode(*d, first.w.bytes(), first.output.size(), &out1, false, kSmall), Result::Ok);
    ASSERT_EQ(decode(*d, second.w.bytes(), second.output.size(), &out2, true, kLarge), Result::Ok);
    EXPECT_TRUE(out2 == second.output);

    // Bytes the small ring had already dropped are out of reach, whatever the new dictionary.
    Builder third = continuation(first);
    third.w.beginBlock(std::nullopt);
    third.match(10, kSmall + 1000);
    third.w.endBlock({.last = true});
    auto d2 = unrar::makeRar50Decoder();
    ASSERT_EQ(decode(*d2, first.w.bytes(), first.output.size(), nullptr, false, kSmall), Result::Ok);
    EXPECT_EQ(decode(*d2, third.w.bytes(), third.output.size(), nullptr, true, kLarge), Result::BadData);
}

TEST(Rar50Decoder, UnknownSizeEndsWithTheLastBlock) {
    Builder b;
    b.w.beginBlock(Tables::full());
    b.lits("until the stream ends");
    b.w.endBlock({.last = true});
    auto d = unrar::makeRar50Decoder();
    Bytes out;
    ASSERT_EQ(decode(*d, b.w.bytes(), std::numeric_limits<std::uint64_t>::max(), &out), Result::Ok);
    EXPECT_EQ(out, b.output);
}

TEST(Rar50Decoder, EmptyEntryNeedsNoData) {
    auto d = unrar::makeRar50Decoder();
    Bytes out;
    EXPECT_EQ(decode(*d, {}, 0, &out), Result::Ok);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(decode(*d, {}, 1), Result::BadData);
}

TEST(Rar50Decoder, DictionaryOver4GiBIsNoMemory) {
    Builder b;
    b.w.beginBlock(Tables::full());
    b.lits("x");
    b.w.endBlock({.last = true});
    auto d = unrar::makeRar50Decoder();
    EXPECT_EQ(decode(*d, b.w.bytes(), 1, nullptr, false, (1ull << 32) + 1), Result::NoMemory);
    // 4 GiB itself is fine: a one-byte entry needs no 4 GiB window.
    Bytes out;
    EXPECT_EQ(decode(*d, b.w.bytes(), 1, &out, false, 1ull << 32), Result::Ok);
    EXPECT_EQ(out, text("x"));
}

TEST(Rar50Decoder, RefusedOutputAborts) {
    Builder b;
    b.w.beginBlock(Tables::full());
    b.lits("abc");
    b.match(4000, 3);
    b.w.endBlock({.last = true});
    auto d = unrar::makeRar50Decoder();
    const Bytes& packed = b.w.bytes();
    unrar::MemoryInput in(packed.data(), packed.size());
    VectorOutput o;
    o.refuseBeyond = 100;
    unrar::EntryParams e;
    e.unpackedSize = b.output.size();
    e.dictionarySize = 1 << 20;
    EXPECT_EQ(d->decode(in, o, e), Result::Aborted);
}

struct BadCase {
    const char* name;
    std::function<void(Builder&)> build;  // a block is begun with full tables unless noted
    std::int64_t sizeDelta = 0;            // declared unpacked size minus what the stream makes
    bool beginBlock = true;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

const BadCase kBad[] = {
    {"HeaderChecksum", [](Builder& b) { b.lits("abc"); b.w.endBlock({.last = true, .badChecksum = true}); }},
    {"FourSizeBytes", [](Builder& b) { b.lits("abc"); b.w.endBlock({.last = true, .sizeBytes = 4}); }},
    {"NoTablesYet", [](Builder& b) {
         b.w.useTables(Tables::full());
         b.w.beginBlock(std::nullopt);
         b.lits("abc");
         b.w.endBlock({.last = true});
     }, 0, false},
    {"OversubscribedTable", [](Builder& b) {
         Tables t = Tables::full();
         t.main()[0] = 1;
         t.main()[1] = 1;
         t.main()[2] = 1;
         b.w.beginBlock(t);
         b.w.raw(0, 1);
         b.w.endBlock({.last = true});
     }, 0, false},
    {"RepeatBeforeAnyLength", [](Builder& b) {
         b.w.beginBlock(std::nullopt, true);
         for (int i = 0; i < 20; ++i) b.w.raw(5, 4);  // every bit-length code has 5 bits: code i is i
         b.w.raw(16, 5);
         b.w.raw(0, 3);
         b.w.endBlock({.last = true});
     }, 0, false},
    {"DistanceBeforeTheStart", [](Builder& b) { b.lits("abc"); b.w.match(2, 4); b.w.endBlock({.last = true}); }, 2},
    {"RepeatOfNoDistance", [](Builder& b) { b.lits("abc"); b.w.repeat(0, 2); b.w.endBlock({.last = true}); }, 2},
    {"UnusedCode", [](Builder& b) {
         Tables t;
         t.main()['a'] = 2;  // codes 00 only; 01, 10, 11 unused
         b.w.beginBlock(t);
         b.lit('a');
         b.w.raw(3, 2);
         b.w.endBlock({.last = true});
     }, 1, false},
    {"FilterPastTheEntry", [](Builder& b) { b.w.filter(0, 10, E8); b.lits("short"); b.w.endBlock({.last = true}); }},
    {"FilterOverlapsThePrevious", [](Builder& b) {
         b.w.filter(0, 8, E8);
         b.w.filter(4, 8, E8);
         b.lits("twelve bytes");
         b.w.endBlock({.last = true});
     }},
    {"UnknownFilterType", [](Builder& b) { b.w.filter(0, 4, 5); b.lits("abcd"); b.w.endBlock({.last = true}); }},
    {"FilterOver4MiB", [](Builder& b) { b.w.filter(0, 0x400001, E8); b.lits("abcd"); b.w.endBlock({.last = true}); }},
    {"MoreDataThanDeclared", [](Builder& b) { b.lits("abcdef"); b.w.endBlock({.last = true}); }, -1},
    {"LessDataThanDeclared", [](Builder& b) { b.lits("abcdef"); b.w.endBlock({.last = true}); }, 1},
    {"MatchPastDeclaredSize", [](Builder& b) { b.lits("ab"); b.match(100, 2); b.w.endBlock({.last = true}); }, -50},
    {"NoLastBlock", [](Builder& b) { b.lits("abcdef"); b.w.endBlock({}); }},
    {"SymbolRunsPastItsBlock", [](Builder& b) { b.lits("abcdef"); b.w.endBlock({.last = true, .sizeAdjust = -1}); }},
    {"BlockLongerThanTheData", [](Builder& b) { b.lits("abcdef"); b.w.endBlock({.last = true, .sizeAdjust = 2}); }},
};

class Rar50BadInput : public testing::TestWithParam<BadCase> {};

TEST_P(Rar50BadInput, IsBadData) {
    const BadCase& c = GetParam();
    Builder b;
    if (c.beginBlock) b.w.beginBlock(Tables::full());
    c.build(b);
    auto d = unrar::makeRar50Decoder();
    auto size = static_cast<std::uint64_t>(static_cast<std::int64_t>(b.output.size()) + c.sizeDelta);
    EXPECT_EQ(decode(*d, b.w.bytes(), size), Result::BadData);
}

INSTANTIATE_TEST_SUITE_P(Each, Rar50BadInput, testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rar50Decoder, TruncatedStreamIsBadDataAtEveryCut) {
    Builder b;
    b.w.beginBlock(Tables::full());
    b.lits("some text to cut, some text to cut");
    b.match(30, 17);
    b.w.endBlock({.last = true});
    auto d = unrar::makeRar50Decoder();
    const Bytes& full = b.w.bytes();
    for (std::size_t cut = 1; cut < full.size(); ++cut) {
        Bytes part(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(decode(*d, part, b.output.size()), Result::BadData) << "cut at " << cut;
    }
}

}  // namespace
