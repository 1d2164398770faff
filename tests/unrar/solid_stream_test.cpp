// The solid-stream rule every decompressor keeps through the Decoder seam: an entry that fails
// refuses its solid successor, a non-solid entry starts afresh and clears that, and every
// result but Ok counts as a failure. Once with a scripted family for each kind of result, once
// with each real family on streams built for it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "decoder.h"
#include "stored_decoder.h"
#include "unpack20/rar20_stream_builder.h"
#include "unpack29/lz29_writer.h"
#include "unpack50/rar5_stream_builder.h"

namespace unrar {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Decoded {
    Result result;
    std::string bytes;
};

Decoded decode(Decoder& d, const Bytes& packed, std::uint64_t size, bool solid, std::uint64_t dictionary = 1 << 20) {
    MemoryInput in(packed.data(), packed.size());
    test::MemoryOutput out;
    EntryParams e;
    e.unpackedSize = size;
    e.dictionarySize = dictionary;
    e.solid = solid;
    Result r = d.decode(in, out, e);
    return {r, out.bytes};
}

// ---- the rule, on a family whose entries end as scripted ----

class ScriptedFamily : public Decoder {
public:
    using Decoder::Start;
    std::vector<Result> script;
    std::vector<Start> starts;  // how each entry the family saw began

private:
    Result decodeEntry(PackedInput&, UnpackedOutput&, const EntryParams&, Start start) override {
        starts.push_back(start);
        return script[starts.size() - 1];
    }
};

using Start = ScriptedFamily::Start;

struct Step {
    bool solid;
    Result answer;  // what the engine gets back
};

struct RuleCase {
    const char* name;
    std::vector<Result> script;  // what the family answers, for the entries it is given
    std::vector<Step> steps;
    std::vector<Start> starts;  // how the entries the family was given began
};

const RuleCase kRuleCases[] = {
    {"FirstEntryStartsAfreshEvenWhenSolid", {Result::Ok}, {{true, Result::Ok}}, {Start::Fresh}},
    {"SolidEntryContinuesAfterOk",
     {Result::Ok, Result::Ok, Result::Ok},
     {{false, Result::Ok}, {true, Result::Ok}, {false, Result::Ok}},
     {Start::Fresh, Start::Continued, Start::Fresh}},
    {"BadDataRefusesEverySolidSuccessor",
     {Result::BadData},
     {{false, Result::BadData}, {true, Result::BadData}, {true, Result::BadData}},
     {Start::Fresh}},
    {"NoMemoryRefusesTheSolidSuccessor",
     {Result::Ok, Result::NoMemory},
     {{false, Result::Ok}, {true, Result::NoMemory}, {true, Result::BadData}},
     {Start::Fresh, Start::Continued}},
    {"AbortedRefusesTheSolidSuccessor",
     {Result::Aborted},
     {{false, Result::Aborted}, {true, Result::BadData}},
     {Start::Fresh}},
    {"UnknownFormatRefusesTheSolidSuccessor",
     {Result::Ok, Result::UnknownFormat},
     {{false, Result::Ok}, {false, Result::UnknownFormat}, {true, Result::BadData}},
     {Start::Fresh, Start::Fresh}},
    {"NonSolidEntryClearsTheRefusal",
     {Result::BadData, Result::Ok, Result::Ok},
     {{false, Result::BadData}, {true, Result::BadData}, {false, Result::Ok}, {true, Result::Ok}},
     {Start::Fresh, Start::Fresh, Start::Continued}},
    {"FailedFreshStartRefusesTooAndIsStartedAfreshAgain",
     {Result::NoMemory, Result::Ok},
     {{true, Result::NoMemory}, {true, Result::BadData}, {false, Result::Ok}},
     {Start::Fresh, Start::Fresh}},
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class SolidRule : public testing::TestWithParam<RuleCase> {};

TEST_P(SolidRule, HoldsForEveryKindOfResult) {
    const RuleCase& c = GetParam();
    ScriptedFamily family;
    family.script = c.script;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const std::size_t seen = family.starts.size();
        Decoded got = decode(family, {}, 0, c.steps[i].solid);
        EXPECT_EQ(got.result, c.steps[i].answer) << "entry " << i;
        // A refused entry never reaches the family, and says why.
        if (family.starts.size() == seen) {
            EXPECT_STREQ(family.fault(), "the solid entry before it failed") << "entry " << i;
        }
    }
    EXPECT_EQ(family.starts, c.starts);
}

INSTANTIATE_TEST_SUITE_P(Each, SolidRule, testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SolidRule, StoredDataKeepsNoStream) {
    StoredDecoder stored;
    const Bytes data = {'a', 'b', 'c'};
    EXPECT_EQ(decode(stored, data, 4, false).result, Result::BadData);  // one byte short
    Decoded got = decode(stored, data, 3, true);
    EXPECT_EQ(got.result, Result::Ok);
    EXPECT_EQ(got.bytes, "abc");
}

// ---- each real family: a first entry, and a solid one that continues it ----

struct Stream {
    Bytes packed;
    std::string bytes;  // what it unpacks to; empty: whatever the first run gives
};

struct FamilyCase {
    const char* name;
    std::function<std::unique_ptr<Decoder>()> make;
    std::function<void(Stream& first, Stream& next)> build;
    std::uint64_t dictionary;
};

// RAR 1.5 is adaptive from the first bit: a flag byte of literals, then 'a' three times; the
// same bits decode to something else once the orders have moved, but never fail.
void build15(Stream& first, Stream& next) {
    test::BitWriter w;
    w.put(0b00001, 5);
    w.put(0b11110100001, 11);
    w.put(0, 5);
    w.put(0, 5);
    first = {w.bytes(), "aaa"};
    next = {w.bytes(), ""};
}

// RAR 2.0: tables and "abc"; then, on the same tables, "d" and a match 4 back.
void build20(Stream& first, Stream& next) {
    test::Tables20 t = test::uniformLz();
    test::Code main = t.main(), dist = t.dist();
    test::BitWriter w;
    t.write(w);
    for (char c : std::string("abc")) main.put(w, c);
    first = {w.bytes(), "abc"};
    test::BitWriter v;
    main.put(v, 'd');
    main.put(v, 270), dist.put(v, 3);  // length 3, distance 4
    next = {v.bytes(), "dabc"};
}

// RAR 2.9: tables and text, the next entry keeping the tables; then a match into that text.
void build29(Stream& first, Stream& next) {
    lz29test::LzWriter w;
    w.tables();
    w.literals("shared text");
    w.endOfEntry(false);
    first.bytes = w.takeExpected();
    first.packed = w.take();
    w.match(6, 11);
    w.literals("!");
    w.endOfEntry();
    next.bytes = w.takeExpected();
    next.packed = w.take();
}

// RAR 5.0: a block with tables and text; then a block on the same tables with a match into it.
void build50(Stream& first, Stream& next) {
    rar5test::Builder b;
    b.w.beginBlock(rar5test::Tables::full());
    b.lits("shared words");
    b.w.endBlock({.last = true});
    first = {b.w.bytes(), std::string(b.output.begin(), b.output.end())};
    rar5test::Builder c = rar5test::continuation(b);
    c.w.beginBlock(std::nullopt);
    c.match(6, 12);
    c.lits("!");
    c.w.endBlock({.last = true});
    next = {c.w.bytes(), std::string(c.output.begin(), c.output.end())};
}

const FamilyCase kFamilies[] = {
    {"Rar15", makeRar15Decoder, build15, 1 << 20},
    {"Rar20", makeRar20Decoder, build20, 1 << 20},
    {"Rar29", makeRar29Decoder, build29, 4 << 20},
    {"Rar50", makeRar50Decoder, build50, 4 << 20},
};

void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }

class SolidFamily : public testing::TestWithParam<FamilyCase> {
protected:
    void SetUp() override {
        GetParam().build(first_, next_);
        decoder_ = GetParam().make();
        // What the solid successor gives after a sound first entry.
        auto control = GetParam().make();
        Decoded one = run(*control, first_, false);
        ASSERT_EQ(one.result, Result::Ok);
        ASSERT_EQ(one.bytes, first_.bytes);
        Decoded two = run(*control, next_, true);
        ASSERT_EQ(two.result, Result::Ok);
        if (!next_.bytes.empty()) {
            ASSERT_EQ(two.bytes, next_.bytes);
        }
        next_.bytes = two.bytes;
    }
    Decoded run(Decoder& d, const Stream& s, bool solid, std::uint64_t extra = 0,
                std::uint64_t dictionary = 0) {
        return decode(d, s.packed, s.bytes.size() + extra, solid, dictionary ? dictionary : GetParam().dictionary);
    }

    Stream first_, next_;
    std::unique_ptr<Decoder> decoder_;
};

TEST_P(SolidFamily, FailedEntryRefusesItsSolidSuccessor) {
    // The first entry declares more than its data holds: the data ends early. Its state would
    // let the successor decode; the rule refuses it all the same.
    EXPECT_EQ(run(*decoder_, first_, false, 10).result, Result::BadData);
    Decoded got = run(*decoder_, next_, true);
    EXPECT_EQ(got.result, Result::BadData);
    EXPECT_STREQ(decoder_->fault(), "the solid entry before it failed");
    EXPECT_TRUE(got.bytes.empty());
}

TEST_P(SolidFamily, NonSolidEntryClearsTheRefusal) {
    EXPECT_EQ(run(*decoder_, first_, false, 10).result, Result::BadData);
    EXPECT_EQ(run(*decoder_, next_, true).result, Result::BadData);
    Decoded one = run(*decoder_, first_, false);
    EXPECT_EQ(one.result, Result::Ok);
    EXPECT_EQ(one.bytes, first_.bytes);
    Decoded two = run(*decoder_, next_, true);
    EXPECT_EQ(two.result, Result::Ok);
    EXPECT_EQ(two.bytes, next_.bytes);
}

INSTANTIATE_TEST_SUITE_P(Each, SolidFamily, testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

// RAR 5.0 can be made to run out of memory: a dictionary beyond what it ever takes. The entry
// after it continued the stream of the entry before it.
TEST(SolidFamilyRar50, NoMemoryRefusesTheSolidSuccessor) {
    Stream first, next;
    build50(first, next);
    auto d = makeRar50Decoder();
    ASSERT_EQ(decode(*d, first.packed, first.bytes.size(), false, 4 << 20).result, Result::Ok);
    EXPECT_EQ(decode(*d, next.packed, next.bytes.size(), true, (std::uint64_t{1} << 32) + 1).result, Result::NoMemory);
    EXPECT_EQ(decode(*d, next.packed, next.bytes.size(), true, 4 << 20).result, Result::BadData);
}

}  // namespace
}  // namespace unrar
