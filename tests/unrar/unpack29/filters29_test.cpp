#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "unpack29/filters29.h"

using unrar::rar29::FilterKind;
using unrar::rar29::FilterMemory;

namespace {

struct Ran {
    std::vector<std::uint8_t> bytes;
};

Ran runFilter(FilterKind kind, std::vector<std::uint8_t> in, std::uint32_t r0, std::uint32_t r1, std::uint32_t written) {
    FilterMemory mem;
    std::memcpy(mem.data(), in.data(), in.size());
    std::uint32_t r[7] = {r0, r1, 0, FilterMemory::kGlobalAddr, static_cast<std::uint32_t>(in.size()), 0, written};
    std::uint32_t pos = 0, size = 0;
    mem.run(kind, r, pos, size);
    return {std::vector<std::uint8_t>(mem.data() + pos, mem.data() + pos + size)};
}

std::vector<std::uint8_t> le(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}

std::vector<std::uint8_t> cat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Filters29, E8TurnsAbsoluteCallTargetsBackIntoRelativeOnes) {
    // The block starts 0x100 bytes into the file; each call's operand follows its E8.
    auto in = cat({{0xE8}, le(0x1000),       // inside the file: minus the operand's offset (0x101)
                   {0xE8}, le(0xFFFFFFF0),   // negative but not before the file: plus 16 MiB
                   {0xE8}, le(0x02000000),   // past 16 MiB: left alone
                   {0xE8}, le(0x80000000),   // before the file: left alone
                   {0xE9}, le(0x1000),       // E9 only for the E8E9 filter
                   {0, 0, 0, 0}});
    auto out = runFilter(FilterKind::E8, in, 0, 0, 0x100);
    auto want = cat({{0xE8}, le(0x1000 - 0x101), {0xE8}, le(0x00FFFFF0), {0xE8}, le(0x02000000), {0xE8},
                     le(0x80000000), {0xE9}, le(0x1000), {0, 0, 0, 0}});
    EXPECT_EQ(out.bytes, want);

    auto both = runFilter(FilterKind::E8E9, in, 0, 0, 0x100);
    EXPECT_EQ(std::vector<std::uint8_t>(both.bytes.begin() + 20, both.bytes.begin() + 25),
              cat({{0xE9}, le(0x1000 - 0x115)}));
}

TEST(Filters29, E8LeavesTheLastFourBytes) {
    auto in = cat({{0, 0, 0, 0xE8}, le(0x10)});
    EXPECT_EQ(runFilter(FilterKind::E8, in, 0, 0, 0).bytes, cat({{0, 0, 0, 0xE8}, le(0x10 - 4)}));
    auto tail = std::vector<std::uint8_t>{0, 0, 0, 0, 0xE8, 1, 2, 3};
    EXPECT_EQ(runFilter(FilterKind::E8, tail, 0, 0, 0).bytes, tail);
}

TEST(Filters29, DeltaRebuildsInterleavedChannels) {
    // Channel 0 stores -1 three times, channel 1 stores -2: their running sums interleave.
    auto out = runFilter(FilterKind::Delta, {0xFF, 0xFF, 0xFF, 0xFE, 0xFE, 0xFE}, 2, 0, 0);
    EXPECT_EQ(out.bytes, (std::vector<std::uint8_t>{1, 2, 2, 4, 3, 6}));
}

TEST(Filters29, DeltaWithoutChannelsGivesZeros) {
    auto out = runFilter(FilterKind::Delta, {9, 9, 9, 9}, 0, 0, 0);
    EXPECT_EQ(out.bytes, (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(Filters29, RgbAddsGreenBackToRedAndBlue) {
    // One row of two pixels (no row above): each channel's bytes stored together as running
    // differences, then green is added to red and blue.
    std::vector<std::uint8_t> in = {
        static_cast<std::uint8_t>(-10), static_cast<std::uint8_t>(-1), static_cast<std::uint8_t>(-20),
        static_cast<std::uint8_t>(-2),  static_cast<std::uint8_t>(-30), static_cast<std::uint8_t>(-3)};
    auto out = runFilter(FilterKind::Rgb, in, 6 + 3, 0, 0);
    EXPECT_EQ(out.bytes, (std::vector<std::uint8_t>{10 + 20, 20, 30 + 20, 11 + 22, 22, 33 + 22}));
}

TEST(Filters29, ItaniumRebasesBranchTargets) {
    std::vector<std::uint8_t> bundle(32, 0);
    bundle[0] = 0x10;   // template: slot 2 may branch
    bundle[15] = 0x50;  // slot 2 opcode 5
    bundle[12] = 0x50;  // target 0x12345 in bits 100..119
    bundle[13] = 0x34;
    bundle[14] = 0x12;
    auto out = runFilter(FilterKind::Itanium, bundle, 0, 0, 0x200);
    auto want = bundle;
    want[13] = 0x32;  // 0x12345 - (0x200 >> 4)
    EXPECT_EQ(out.bytes, want);
}

TEST(Filters29, RefusedParametersLeaveTheBlockAsItWas) {
    std::vector<std::uint8_t> in = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(runFilter(FilterKind::Delta, in, 5000, 0, 0).bytes, in);
    EXPECT_EQ(runFilter(FilterKind::Rgb, in, 2, 7, 0).bytes, in);
    EXPECT_EQ(runFilter(FilterKind::Audio, in, 129, 0, 0).bytes, in);
}

TEST(Filters29, OnlyTheStandardProgramsAreRecognised) {
    std::vector<std::uint8_t> program(53, 0x11);
    std::uint8_t x = 0;
    for (std::size_t i = 1; i < program.size(); ++i) x ^= program[i];
    program[0] = x;
    FilterKind kind;
    EXPECT_FALSE(unrar::rar29::identifyFilter(program.data(), program.size(), kind));
    EXPECT_FALSE(unrar::rar29::identifyFilter(program.data(), 0, kind));
}

}  // namespace
