/*
 * Feeds the 2.9 decoder a table of streams that are cut short or broken on purpose, some built bit
 * by bit and some by cutting a valid LzWriter stream, and expects BadData for each one. After
 * every bad case the same decoder object must decode a fresh non-solid entry, so a failed entry
 * may not leave state that spoils the next one. A solid entry that follows a corrupt one must fail
 * too, even though its own stream is well formed. The last test asks for the largest PPM model a
 * header can request and accepts either BadData or NoMemory.
 */
#include <gtest/gtest.h>

#include <functional>

#include "decode29_support.h"
#include "lz29_writer.h"

using namespace lz29test;
using unrar::Result;

namespace {

// Writes a 2-bit width selector and then the value in 4, 8, 16 or 32 bits, using the smallest
// width that holds it; for example 200 goes out as selector 1 followed by 8 bits.
void putNumber(BitWriter& w, std::uint32_t v) {
    if (v < 16) {
        w.put(0, 2);
        w.put(v, 4);
    } else if (v < 256) {
        w.put(1, 2);
        w.put(v, 8);
    } else if (v < 65536) {
        w.put(2, 2);
        w.put(v, 16);
    } else {
        w.put(3, 2);
        w.put(v, 32);
    }
}

// A filter definition that starts the filter list afresh with a program of its own.
std::vector<std::uint8_t> definitionWithProgram(std::vector<std::uint8_t> program) {
    // Byte 0 of the program is replaced by the XOR of every other byte, so whatever the caller put
    // there is ignored; for example {?, 1, 2, 3} gets 0 there, since 1^2^3 = 0. The program must
    // have at least one byte.
    std::uint8_t x = 0;
    for (std::size_t i = 1; i < program.size(); ++i) x ^= program[i];
    program[0] = x;
    BitWriter d;
    putNumber(d, 0);  // filter 0: a new list
    putNumber(d, 0);  // block starts here
    putNumber(d, 8);  // and is 8 bytes long
    // The program's length comes before its bytes.
    putNumber(d, static_cast<std::uint32_t>(program.size()));
    for (auto b : program) d.byte(b);
    return d.take();
}

// size is the unpacked size declared to the decoder. stream rebuilds the packed bytes each time it
// is called, so every run starts from a fresh vector.
struct BadCase {
    const char* name;
    std::uint64_t size;
    std::function<std::vector<std::uint8_t>()> stream;
};

// Lets gtest print a case by its name instead of by its raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// A complete entry under the default flat tables, with 9-bit literal codes and the end code.
std::vector<std::uint8_t> validStream() {
    LzWriter w;
    w.tables();
    w.literals("some text long enough to cut in the middle of its codes");
    w.endOfEntry();
    return w.take();
}

const BadCase kCases[] = {
    {"empty input for a non-empty entry", 5, [] { return std::vector<std::uint8_t>{}; }},
    {"cut inside the tables", 56,
     [] {
         // 40 bytes end inside the tables. The header is 2 bits, then 20×4 bits of bit-length
         // code, then 404 lengths of 5 bits each, about 263 bytes in all.
         auto s = validStream();
         s.resize(40);
         return s;
     }},
    {"cut inside the data", 56,
     [] {
         // Dropping 20 bytes removes the end code and roughly the last 17 of the 9-bit literals.
         auto s = validStream();
         s.resize(s.size() - 20);
         return s;
     }},
    {"fewer bytes than the entry declares", 60, [] { return validStream(); }},
    {"repeat of a previous length with none before",
     4,
     [] {
         // The 20 bit-length symbols all get length 5, so each symbol is written as its own 5
         // bits. Symbol 16 then asks to repeat a previous length at table position 0, where no
         // length exists yet.
         BitWriter w;
         w.put(0, 2);
         for (int i = 0; i < 20; ++i) w.put(5, 4);
         w.put(16, 5);
         w.put(0, 3);
         return w.take();
     }},
    {"bit-length code over-subscribed",
     4,
     [] {
         // Twenty 1-bit codes, but only two 1-bit codes can exist.
         BitWriter w;
         w.put(0, 2);
         for (int i = 0; i < 20; ++i) w.put(1, 4);
         return w.take();
     }},
    {"bits that match no code of an incomplete table",
     4,
     [] {
         // Only 'a' keeps a code, 1 bit long, so any 1 bit that follows matches nothing.
         LzWriter w;
         auto& len = w.lengths();
         std::fill(len.begin(), len.end(), 0);
         len['a'] = 1;
         w.tables();
         w.literal('a');
         w.bits().put(0xFFFF, 16);  // '1...' is no code
         return w.take();
     }},
    {"filter program that is not a standard one",
     16,
     [] {
         LzWriter w;
         w.tables();
         w.literals("12345678");
         // Twelve program bytes that match none of the standard filters. The low 3 bits of the
         // first byte are 6, so filter() sends the definition length as one byte, minus 7.
         auto def = definitionWithProgram({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
         w.filter(def, static_cast<std::uint8_t>(0x80 | 0x20 | 6));
         w.literals("abcdefgh");
         w.endOfEntry();
         return w.take();
     }},
    {"PPM block of order 1",
     4,
     [] {
         return std::vector<std::uint8_t>{0x80 | 0x20 | 0x00, 0, 0, 0, 0, 0, 0, 0};
     }},
    {"PPM block continuing a model that was never built",
     4,
     [] {
         return std::vector<std::uint8_t>{0x80 | 0x05, 0, 0, 0, 0, 0, 0, 0};
     }},
};

class Bad29 : public ::testing::TestWithParam<BadCase> {};

// Reusing the decoder object after the failure is the point of this test: the clean entry must
// decode as if nothing had happened before it.
TEST_P(Bad29, IsBadData) {
    auto decoder = unrar::makeRar29Decoder();
    auto got = decodeWith(*decoder, GetParam().stream(), GetParam().size);
    EXPECT_EQ(got.result, Result::BadData);
    // And the decoder is sound for the next entry.
    LzWriter w;
    w.tables();
    w.literals("after");
    w.endOfEntry();
    auto next = decodeWith(*decoder, w.take(), 5);
    EXPECT_EQ(next.result, Result::Ok);
    EXPECT_EQ(next.text, "after");
}

// gtest test names allow only letters, digits and underscores, so each other character of a case
// name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Streams, Bad29, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (const char* c = info.param.name; *c != 0; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
});

// The first entry fails partway through. The second entry is well formed but declared solid, so it
// depends on the first entry's window, and it must be BadData as well.
TEST(Bad29Solid, EntryAfterACorruptOneIsBadData) {
    auto decoder = unrar::makeRar29Decoder();
    auto bad = validStream();
    bad.resize(bad.size() - 20);
    ASSERT_EQ(decodeWith(*decoder, bad, 56).result, Result::BadData);
    LzWriter w;
    w.tables();
    w.literals("x");
    w.endOfEntry();
    EXPECT_EQ(decodeWith(*decoder, w.take(), 1, true).result, Result::BadData);
}

TEST(Bad29Ppm, HugeModelMemoryIsRefusedOrBounded) {
    // The largest model a header can ask for is 256 MB; the decoder takes it or says NoMemory,
    // and random range-coder bytes after it end as BadData, not as a hang or a crash.
    std::vector<std::uint8_t> s{0x80 | 0x20 | 0x05, 0xFF};
    // Filler bytes that only need to vary. Nothing in the test depends on their values.
    for (int i = 0; i < 64; ++i) s.push_back(static_cast<std::uint8_t>(i * 37 + 11));
    auto decoder = unrar::makeRar29Decoder();
    auto got = decodeWith(*decoder, s, 1000000);
    EXPECT_TRUE(got.result == Result::BadData || got.result == Result::NoMemory);
}

}  // namespace
