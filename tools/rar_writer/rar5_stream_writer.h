// Writes RAR 5.0 compressed streams for tests: blocks with chosen code lengths and symbols, plus
// hooks to spoil them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "bit_writer.h"

namespace rar5test {

constexpr int kMain = 306;
constexpr int kDist = 64;
constexpr int kLowDist = 16;
constexpr int kRepLen = 44;
constexpr int kDistRar7 = 80;
constexpr int kMostCodes = kMain + kDistRar7 + kLowDist + kRepLen;

using rartest::BitWriter;

// Code lengths of the four tables, in stream order.
struct Tables {
    std::array<std::uint8_t, kMostCodes> lengths{};
    int distCodes = kDist;  // kDistRar7 for the RAR 7 variant
    // Lengths of the 20 bit-length codes; derived from what the tables use when absent.
    std::optional<std::array<std::uint8_t, 20>> lengthCodeLengths;

    std::uint8_t* main() { return lengths.data(); }
    std::uint8_t* dist() { return lengths.data() + kMain; }
    std::uint8_t* lowDist() { return lengths.data() + kMain + distCodes; }
    std::uint8_t* repLen() { return lengths.data() + kMain + distCodes + kLowDist; }
    int count() const { return kMain + distCodes + kLowDist + kRepLen; }

    // Every symbol of every table has a code.
    static Tables full(int distCodes = kDist);
};

enum FilterKind { Delta = 0, E8 = 1, E8E9 = 2, Arm = 3 };

// How a match length is coded: a slot (0..43) and the bits after it.
struct LengthCode {
    int slot = 0;
    std::uint32_t extra = 0;
    int extraBits = 0;
};
LengthCode lengthCode(std::uint32_t length);

// How a distance is coded: a slot, then `highBits` bits of `high`, then, when the slot carries 4
// or more extra bits, their low 4 bits as a low-distance code (`low`, else -1).
struct DistanceCode {
    int slot = 0;
    std::uint64_t high = 0;
    int highBits = 0;
    int low = -1;
};
DistanceCode distanceCode(std::uint64_t distance);

// Long distances are never worth the shortest lengths: a match at this distance is coded with
// its length less this much.
inline std::uint32_t lengthBonus(std::uint64_t distance) {
    return (distance > 0x100) + (distance > 0x2000) + (distance > 0x40000);
}

struct BlockOptions {
    bool last = false;
    int sizeBytes = 0;          // 0: as few as the size needs; 4 is invalid
    bool badChecksum = false;
    int sizeAdjust = 0;         // declared size in bytes minus the real one
};

class StreamWriter {
public:
    // Starts a block, with tables or reusing the last ones. rawTables: the block says it has
    // tables but the caller writes them with raw().
    void beginBlock(const std::optional<Tables>& tables, bool rawTables = false);
    // Codes for symbols as a stream continued from another one, without writing tables.
    void useTables(const Tables& tables);
    void endBlock(const BlockOptions& options);

    void literal(std::uint8_t b);
    void literals(const std::vector<std::uint8_t>& bytes);
    // A match of `length` bytes at `distance`, coded with a fresh distance.
    void match(std::uint32_t length, std::uint64_t distance);
    // A match at the index-th most recent distance (0..3).
    void repeat(int index, std::uint32_t length);
    void repeatLast();
    void filter(std::uint32_t offset, std::uint32_t length, int type, int channels = 1);
    // Any main symbol, and raw bits, for streams that break the rules.
    void mainSymbol(int sym);
    void raw(std::uint32_t value, int bits) { body_.put(value, bits); }

    const std::vector<std::uint8_t>& bytes() const { return out_.bytes(); }

private:
    struct Code {
        std::uint32_t bits = 0;
        int length = 0;
    };
    static std::vector<Code> canonical(const std::uint8_t* lengths, int count);
    void code(const std::vector<Code>& table, int sym);
    void writeTables(const Tables& tables);
    void setCodes(const Tables& tables);
    void putLength(const std::vector<Code>& table, int offset, std::uint32_t length);

    BitWriter out_;
    BitWriter body_;
    bool tablesInBlock_ = false;
    std::vector<Code> main_, dist_, lowDist_, repLen_;
};

}  // namespace rar5test
