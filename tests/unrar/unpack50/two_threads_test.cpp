// Decoding on two threads against decoding on one: the same results, the same output blocks and
// the same reads with effects, in the same order, all on the calling thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bitreader.h"
#include "decoder.h"
#include "process_threads.h"
#include "rar5_stream_builder.h"
#include "unpack50/window_output.h"

using namespace rar5test;
using unrar::Result;

namespace {

constexpr std::uint64_t kDict = 1 << 20;

// What a decoding did that one could see, in order.
struct Trace {
    std::vector<std::string> events;
    std::set<std::thread::id> threads;  // where reads and writes ran
    int mostThreads = 0;                // threads of the process while the input was read, at most

    void note(std::string event) {
        events.push_back(std::move(event));
        threads.insert(std::this_thread::get_id());
    }
};

// Packed data in parts, as volumes hold it: reads inside a part have no effect, the first read
// past a part's end is an event. A missing part ends the data there.
class PartedInput : public unrar::PackedInput {
public:
    PartedInput(const Bytes& data, std::vector<std::size_t> cuts, std::size_t missing, Trace& trace)
        : data_(data), missing_(missing), trace_(trace) {
        for (std::size_t cut : cuts)
            if (cut < data.size()) ends_.push_back(cut);
        ends_.push_back(data.size());
    }

    std::size_t read(std::uint8_t* dst, std::size_t n) override {
        trace_.threads.insert(std::this_thread::get_id());
        trace_.mostThreads = std::max(trace_.mostThreads, threadsOfThisProcess());
        std::size_t given = 0;
        while (given < n && !failed_) {
            if (pos_ == ends_[part_]) {
                if (part_ + 1 == ends_.size()) break;
                ++part_;
                trace_.note("part " + std::to_string(part_));
                if (part_ == missing_) failed_ = true;
                continue;
            }
            std::size_t take = std::min(n - given, ends_[part_] - pos_);
            std::memcpy(dst + given, data_.data() + pos_, take);
            pos_ += take;
            given += take;
        }
        return given;
    }

    std::uint64_t readableAhead() const override {
        if (failed_ || part_ + 1 == ends_.size()) return std::numeric_limits<std::uint64_t>::max();
        return ends_[part_] - pos_;
    }

private:
    const Bytes& data_;
    std::vector<std::size_t> ends_;
    std::size_t missing_;
    Trace& trace_;
    std::size_t part_ = 0;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

class TracedOutput : public unrar::UnpackedOutput {
public:
    TracedOutput(Trace& trace, std::size_t refuseBeyond) : trace_(trace), refuseBeyond_(refuseBeyond) {}
    bool write(const std::uint8_t* data, std::size_t n) override {
        // The bytes themselves are compared whole, as outputs.
        trace_.note("write " + std::to_string(n));
        bytes.insert(bytes.end(), data, data + n);
        return bytes.size() <= refuseBeyond_;
    }
    Bytes bytes;

private:
    Trace& trace_;
    std::size_t refuseBeyond_;
};

struct Entry {
    Bytes packed;
    Bytes expected;
    bool solid = false;
};

struct Conditions {
    std::vector<std::size_t> cuts{};  // part ends within each entry's packed data
    std::size_t missing = 0;          // a part that cannot be had (0: none)
    std::size_t refuseBeyond = std::numeric_limits<std::size_t>::max();
};

struct Decoding {
    std::vector<Result> results;
    std::vector<Bytes> outputs;
    Trace trace;
};

Decoding decodeAll(const std::vector<Entry>& entries, const Conditions& setup, int threads,
                   std::uint64_t dictionary = kDict) {
    Decoding run;
    auto d = unrar::makeRar50Decoder();
    for (const Entry& e : entries) {
        PartedInput in(e.packed, setup.cuts, setup.missing, run.trace);
        TracedOutput out(run.trace, setup.refuseBeyond);
        unrar::EntryParams p;
        p.unpackedSize = e.expected.size();
        p.dictionarySize = dictionary;
        p.solid = e.solid;
        p.threads = threads;
        run.results.push_back(d->decode(in, out, p));
        run.trace.note("end");
        run.outputs.push_back(std::move(out.bytes));
    }
    return run;
}

// A stream of several megabytes: every kind of symbol, filters, blocks with and without tables.
// Long blocks between short ones leave the calling thread time to read the short ones itself.
Builder longStream(unsigned seed) {
    std::mt19937 rng(seed);
    Builder b;
    b.w.beginBlock(Tables::full());
    int block = 0;
    randomStream(b, rng, 3 << 20, kDict, [&block] { return ++block % 2 ? 6000 : 400; });
    b.w.endBlock({.last = true});
    return b;
}

// Mostly literals, which take the worker longer to read than the window to take them, in blocks
// with tables or without. The first block is long: while the worker reads it, the calling thread
// has nothing to apply and reads the next block itself.
Builder literalStream(unsigned seed) {
    std::mt19937 rng(seed);
    Builder b;
    b.w.beginBlock(Tables::full());
    for (int ops = 1; b.window.size() < (3u << 20); ++ops) {
        if (ops >= 300000 && ops % 5000 == 0) {
            b.w.endBlock({});
            b.w.beginBlock(rng() % 2 ? std::optional<Tables>(Tables::full()) : std::nullopt);
        }
        unsigned r = rng() % 100;
        if (r < 88 || b.window.size() < 64) {
            b.lit(static_cast<std::uint8_t>(rng()));
        } else if (r < 96) {
            b.match(5 + rng() % 30, 1 + rng() % std::min<std::size_t>(b.window.size(), kDict));
        } else if (r < 99) {
            int i = static_cast<int>(rng() % 4);
            if (b.old[i] != 0) b.repeat(i, 2 + rng() % 20);
        } else {
            b.repeatLast();
        }
    }
    b.w.endBlock({.last = true});
    return b;
}

Entry entryOf(const Builder& b, bool solid = false) {
    return Entry{b.w.bytes(), b.output, solid};
}

std::vector<Entry> one() { return {entryOf(longStream(1))}; }

std::vector<Entry> withByteSpoiled(double at) {
    std::vector<Entry> e = one();
    e[0].packed[static_cast<std::size_t>(static_cast<double>(e[0].packed.size()) * at)] ^= 0x5A;
    return e;
}

std::vector<Entry> cutAt(double at) {
    std::vector<Entry> e = one();
    e[0].packed.resize(static_cast<std::size_t>(static_cast<double>(e[0].packed.size()) * at));
    return e;
}

std::vector<Entry> solidThree(bool spoilMiddle) {
    Builder first = longStream(2);
    std::mt19937 rng(3);
    Builder second = continuation(first);
    second.w.beginBlock(std::nullopt);
    randomStream(second, rng, first.window.size() + (2 << 20), kDict);
    second.w.endBlock({.last = true});
    Builder third = continuation(second);
    third.w.beginBlock(Tables::full());
    randomStream(third, rng, second.window.size() + (1 << 20) + 5000, kDict);
    third.w.endBlock({.last = true});
    std::vector<Entry> e = {entryOf(first), entryOf(second, true), entryOf(third, true)};
    if (spoilMiddle) e[1].packed[e[1].packed.size() / 2] ^= 0x33;
    return e;
}

std::vector<std::size_t> partsEvery(std::size_t step, std::size_t upTo) {
    std::vector<std::size_t> cuts;
    for (std::size_t at = step; at < upTo; at += step) cuts.push_back(at);
    return cuts;
}

struct Case {
    const char* name;
    std::function<std::vector<Entry>()> entries;
    Conditions setup;
    bool whole;  // every entry comes out right; else the damage shows
};

const Case kCases[] = {
    {"OneEntry", one, {}, true},
    {"MostlyLiterals", [] { return std::vector<Entry>{entryOf(literalStream(7))}; }, {}, true},
    {"MostlyLiteralsInParts", [] { return std::vector<Entry>{entryOf(literalStream(8))}; },
     {.cuts = partsEvery(200000, 4 << 20)}, true},
    {"MostlyLiteralsSpoiled", [] {
         std::vector<Entry> e{entryOf(literalStream(9))};
         e[0].packed[e[0].packed.size() * 3 / 4] ^= 0x10;
         return e;
     }, {}, false},
    {"InParts", one, {.cuts = partsEvery(77777, 3 << 20)}, true},
    {"PartsOfOneByte", one, {.cuts = {1, 2, 3, 65536, 65537, 200000, 200001}}, true},
    {"MissingPart", one, {.cuts = partsEvery(150000, 3 << 20), .missing = 4}, false},
    {"CutShort", [] { return cutAt(0.6); }, {}, false},
    {"CutShortInParts", [] { return cutAt(0.45); }, {.cuts = partsEvery(100000, 3 << 20)}, false},
    {"SpoiledEarly", [] { return withByteSpoiled(0.1); }, {}, false},
    {"SpoiledLate", [] { return withByteSpoiled(0.8); }, {.cuts = partsEvery(250000, 3 << 20)}, false},
    {"OutputRefused", one, {.refuseBeyond = 1500000}, false},
    {"Solid", [] { return solidThree(false); }, {.cuts = partsEvery(300000, 3 << 20)}, true},
    {"SolidWithSpoiledMiddle", [] { return solidThree(true); }, {}, false},
};

class TwoThreads : public testing::TestWithParam<Case> {};

TEST_P(TwoThreads, DecodeAsOneThreadDoes) {
    const Case& c = GetParam();
    const std::vector<Entry> entries = c.entries();
    const int before = threadsOfThisProcess();  // sanitizers may run a thread of their own
    Decoding single = decodeAll(entries, c.setup, 1);
    Decoding two = decodeAll(entries, c.setup, 2);

    EXPECT_EQ(two.results, single.results);
    EXPECT_EQ(two.trace.events, single.trace.events);
    EXPECT_TRUE(two.outputs == single.outputs);
    bool right = true;
    for (std::size_t i = 0; i < entries.size(); ++i)
        right = right && single.results[i] == Result::Ok && single.outputs[i] == entries[i].expected;
    EXPECT_EQ(right, c.whole);
    // Reads and writes all ran on this thread, while a second one read the symbols.
    EXPECT_EQ(two.trace.threads, std::set<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(single.trace.mostThreads, before);
    EXPECT_GT(two.trace.mostThreads, before);
}

INSTANTIATE_TEST_SUITE_P(Each, TwoThreads, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One thread checks for a flush as each symbol begins, and may read the next packed bytes while
// it decodes that symbol, or while it reads the next block's header and tables. Literals of 9
// bits after a run of matches of a chosen length move the flush against the reads a bit at a
// time: among these lengths, one makes a flush fall due on the very symbol that reads across a
// part's end, and some make the next block's tables do that read.
Builder flushAgainstRead(std::uint32_t lead, bool newBlockAtFlush, std::uint64_t flushAt) {
    Builder b;
    b.w.beginBlock(Tables::full());
    b.lit('x');
    for (std::uint32_t left = lead; left > 0;) {
        std::uint32_t n = std::min<std::uint32_t>(left, 4000);
        if (left - n == 1) --n;
        b.match(n, 1);
        left -= n;
    }
    auto literal = [&] { b.lit(static_cast<std::uint8_t>('a' + b.output.size() % 7)); };
    if (newBlockAtFlush) {
        while (b.output.size() < flushAt) literal();
        b.w.endBlock({});
        b.w.beginBlock(Tables::full());
    }
    while (b.output.size() < (1 << 20) + 100) literal();
    b.w.endBlock({.last = true});
    return b;
}

// The edges, from the constants that make them: the smallest window is written out at kFlushAt
// bytes, and one thread asks for packed bytes a bit reader's buffer at a time, so the part's end
// lies inside the fifth read.
constexpr std::uint64_t kSmallDict = unrar::rar50::WindowOutput::kMinWindow;
constexpr std::uint64_t kFlushAt = kSmallDict - unrar::rar50::WindowOutput::kWindowMargin;
constexpr std::size_t kReadAcrossPart = 4 * unrar::BitReader::kBufferSize;
const Conditions kPartInRead{.cuts = {kReadAcrossPart + 1000}};

// Whether one thread writes out its first block before it reads across the part's end.
bool flushesFirst(std::uint32_t lead, bool newBlockAtFlush) {
    Decoding single = decodeAll({entryOf(flushAgainstRead(lead, newBlockAtFlush, kFlushAt))}, kPartInRead, 1, kSmallDict);
    const auto& e = single.trace.events;
    auto write = std::find_if(e.begin(), e.end(), [](const std::string& s) { return s.rfind("write", 0) == 0; });
    return write < std::find(e.begin(), e.end(), std::string("part 1"));
}

// The lead at which writing out comes to be first: the more bytes the matches give, the fewer
// packed bytes lie before the flush.
std::uint32_t edgeLead(bool newBlockAtFlush) {
    std::uint32_t low = 0, high = static_cast<std::uint32_t>(kFlushAt) - 1;  // read first at low, write at high
    EXPECT_FALSE(flushesFirst(low, newBlockAtFlush));
    EXPECT_TRUE(flushesFirst(high, newBlockAtFlush));
    while (high - low > 1) {
        std::uint32_t mid = low + (high - low) / 2;
        (flushesFirst(mid, newBlockAtFlush) ? high : low) = mid;
    }
    return high;
}

// Leads from `before` below the edge to `after` above it, a literal (9 bits) a lead: the flush
// falls on the symbols before the one that reads across the part's end, on that one, and after it.
void expectSameAroundFlush(bool newBlockAtFlush, std::uint32_t before, std::uint32_t after) {
    const std::uint32_t edge = edgeLead(newBlockAtFlush);
    for (std::uint32_t lead = edge - before; lead < edge + after; ++lead) {
        std::vector<Entry> entries = {entryOf(flushAgainstRead(lead, newBlockAtFlush, kFlushAt))};
        Decoding single = decodeAll(entries, kPartInRead, 1, kSmallDict);
        Decoding two = decodeAll(entries, kPartInRead, 2, kSmallDict);
        ASSERT_EQ(single.results[0], Result::Ok);
        ASSERT_EQ(two.trace.events, single.trace.events) << "lead " << lead << ", edge " << edge;
    }
}

TEST(TwoThreadsFlush, ComesBeforeAReadOfTheSameSymbol) { expectSameAroundFlush(false, 8, 8); }

// Just below the edge the read across the part's end falls in the next block's tables, which are
// read before the first symbol checks for the flush that was due at the block's end.
TEST(TwoThreadsFlush, WaitsForTheSymbolAfterTheNextBlocksTables) { expectSameAroundFlush(true, 32, 4); }

}  // namespace
