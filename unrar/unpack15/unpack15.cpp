// RAR 1.5: LZ whose codes are fixed prefix tables selected by running averages, over symbol
// orders that adapt as they are used (literals, distance high bytes, flag bytes, short
// distances). A flag byte says which kind of item follows; a long run of literals switches to a
// mode that needs no flags until an escape ends it.
#include <array>
#include <cstdint>

#include "bitreader.h"
#include "decoder.h"
#include "lzwindow.h"

namespace unrar {
namespace rar15 {
namespace {

// A fixed prefix code: `limits` are the left-aligned ends of each code length's range (the last
// is 0xffff), starting at length `firstLength`; `base` maps a length to its first value.
struct PrefixCode {
    int firstLength;
    std::array<std::uint32_t, 12> limits;
    std::array<std::uint32_t, 13> base;
};

constexpr PrefixCode kLength1{2,
                              {0x8000, 0xa000, 0xc000, 0xd000, 0xe000, 0xea00, 0xee00, 0xf000, 0xf200, 0xf200, 0xffff},
                              {0, 0, 0, 2, 3, 5, 7, 11, 16, 20, 24, 32, 32}};
constexpr PrefixCode kLength2{3,
                              {0xa000, 0xc000, 0xd000, 0xe000, 0xea00, 0xee00, 0xf000, 0xf200, 0xf240, 0xffff},
                              {0, 0, 0, 0, 5, 7, 9, 13, 18, 22, 26, 34, 36}};
constexpr PrefixCode kPlace0{4,
                             {0x8000, 0xc000, 0xe000, 0xf200, 0xf200, 0xf200, 0xf200, 0xf200, 0xffff},
                             {0, 0, 0, 0, 0, 8, 16, 24, 33, 33, 33, 33, 33}};
constexpr PrefixCode kPlace1{5,
                             {0x2000, 0xc000, 0xe000, 0xf000, 0xf200, 0xf200, 0xf7e0, 0xffff},
                             {0, 0, 0, 0, 0, 0, 4, 44, 60, 76, 80, 80, 127}};
constexpr PrefixCode kPlace2{5,
                             {0x1000, 0x2400, 0x8000, 0xc000, 0xfa00, 0xffff, 0xffff, 0xffff},
                             {0, 0, 0, 0, 0, 0, 2, 7, 53, 117, 233, 0, 0}};
constexpr PrefixCode kPlace3{6,
                             {0x800, 0x2400, 0xee00, 0xfe80, 0xffff, 0xffff, 0xffff},
                             {0, 0, 0, 0, 0, 0, 0, 2, 16, 218, 251, 0, 0}};
constexpr PrefixCode kPlace4{8,
                             {0xff00, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff},
                             {0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0}};

// Decodes one value (0..256) of a fixed prefix code.
std::uint32_t decodePrefix(BitReader& in, const PrefixCode& code) {
    std::uint32_t bits = in.peek(16) & 0xfff0;
    int length = code.firstLength;
    std::size_t i = 0;
    while (code.limits[i] <= bits) {
        ++i;
        ++length;
    }
    in.skip(length);
    std::uint32_t start = i == 0 ? 0 : code.limits[i - 1];
    return ((bits - start) >> (16 - length)) + code.base[static_cast<std::size_t>(length)];
}

// Matches within this distance are short ones: a long match there is 8 bytes longer than its code
// says, an old-distance match beyond it one byte longer.
constexpr std::uint32_t kNearDistance = 256;
// From this distance on a match is one byte longer again; the stream widens it to the second
// once its long matches reach far.
constexpr std::uint32_t kFarDistance = 0x2001;
constexpr std::uint32_t kFarDistanceWide = 0x7f00;
// This length at the first old distance is no match: it toggles the short codes' switch.
constexpr std::uint32_t kSwitchLength = 0x101;

// Codes of the short matches: the top bits of a byte against a pattern, first match wins. Two
// lengths depend on a switch that the stream toggles.
constexpr std::uint8_t kShortLength1[15] = {1, 3, 4, 4, 5, 6, 7, 8, 8, 4, 4, 5, 6, 6, 4};
constexpr std::uint8_t kShortPattern1[15] = {0, 0xa0, 0xd0, 0xe0, 0xf0, 0xf8, 0xfc, 0xfe,
                                             0xff, 0xc0, 0x80, 0x90, 0x98, 0x9c, 0xb0};
constexpr std::uint8_t kShortLength2[15] = {2, 3, 3, 3, 4, 4, 5, 6, 6, 4, 4, 5, 6, 6, 4};
constexpr std::uint8_t kShortPattern2[15] = {0, 0x40, 0x60, 0xa0, 0xd0, 0xe0, 0xf0, 0xf8,
                                             0xfc, 0xc0, 0x80, 0x90, 0x98, 0x9c, 0xb0};
// The short codes from 9 on are no short matches.
constexpr std::uint32_t kRepeatLastCode = 9;    // the last match again
constexpr std::uint32_t kOldDistanceCode = 10;  // 10-13: a match at one of the four last distances
constexpr std::uint32_t kFarMatchCode = 14;     // a match with its distance in 15 bits

// A symbol order that adapts: each entry is symbol << 8 | use count; entries sort by count,
// and `start[c]` is where the entries of count c begin.
struct AdaptiveOrder {
    std::array<std::uint32_t, 256> entry{};
    std::array<std::uint32_t, 256> start{};

    // Counts restart as eight bands of 32 entries keeping their order.
    void rescale() {
        for (std::size_t i = 0; i < 256; ++i) entry[i] = (entry[i] & ~0xffu) | static_cast<std::uint32_t>(7 - i / 32);
        start.fill(0);
        for (std::uint32_t c = 0; c < 7; ++c) start[c] = (7 - c) * 32;
    }
    // Counts the use of the entry at `place`, moving it to the front of its count band; the
    // entry is rescaled first when its count would pass `maxCount`. Returns the entry as it was.
    std::uint32_t use(std::uint32_t place, std::uint32_t maxCount) {
        place &= 0xff;
        std::uint32_t value, to;
        for (;;) {
            value = entry[place];
            to = start[value & 0xff]++ & 0xff;
            ++value;
            if ((value & 0xff) <= maxCount && (value & 0xff) != 0) break;
            rescale();
        }
        entry[place] = entry[to];
        entry[to] = value;
        return value;
    }
};

class Rar15Decoder final : public Decoder {
public:
private:
    Result decodeEntry(PackedInput& input, UnpackedOutput& out, const EntryParams& entry, Start start) override;
    void reset();
    Result run(BitReader& in, bool sizeKnown);
    bool readFlags(BitReader& in);
    // The next flag bit, reading a new flag byte when the current one is used up; false when it
    // cannot be read.
    bool nextFlag(BitReader& in, bool& bit);
    void shortMatch(BitReader& in);
    void longMatch(BitReader& in);
    void literal(BitReader& in);
    void copyString(std::uint32_t distance, std::uint32_t length) { window_.copy(distance, length); }
    void remember(std::uint32_t distance, std::uint32_t length) {
        history_.push(distance);
        history_.lastDistance = distance;
        history_.lastLength = length;
    }

    BitReaderSlot reader_;
    LzWindow window_;
    DistanceHistory history_;
    AdaptiveOrder literals_;     // literal bytes
    AdaptiveOrder distances_;    // high bytes of long distances
    AdaptiveOrder flags_;        // flag bytes
    std::array<std::uint32_t, 256> shortDistances_{};  // moves one step forward per use

    // Running averages that pick the codes.
    std::uint32_t avgPlace_ = 0, avgPlaceB_ = 0, avgLength1_ = 0, avgLength2_ = 0, avgLength3_ = 0;
    std::uint32_t literalRun_ = 0;  // literals since the last match
    std::uint32_t shortSwitch_ = 0;
    std::uint32_t maxDistance3_ = 0;
    std::uint32_t literalWeight_ = 0, matchWeight_ = 0;  // which of the two a set flag means
    // Per entry.
    std::uint32_t flagBits_ = 0;
    int flagsLeft_ = 0;
    bool literalMode_ = false;  // long literal runs without flags
    int repeats_ = 0;
};

void Rar15Decoder::reset() {
    history_ = DistanceHistory();
    for (std::uint32_t i = 0; i < 256; ++i) {
        literals_.entry[i] = distances_.entry[i] = i << 8;
        shortDistances_[i] = i;
        flags_.entry[i] = ((0u - i) & 0xff) << 8;
    }
    literals_.start.fill(0);
    distances_.start.fill(0);
    flags_.start.fill(0);
    distances_.rescale();
    avgPlaceB_ = avgLength1_ = avgLength2_ = avgLength3_ = literalRun_ = shortSwitch_ = 0;
    avgPlace_ = 0x3500;
    maxDistance3_ = kFarDistance;
    literalWeight_ = matchWeight_ = 0x80;
}

Result Rar15Decoder::decodeEntry(PackedInput& input, UnpackedOutput& out, const EntryParams& entry, Start start) {
    if (start == Start::Fresh) {
        if (!window_.clear()) return Result::NoMemory;
        reset();
    }
    flagBits_ = 0;
    flagsLeft_ = 0;
    literalMode_ = false;
    repeats_ = 0;

    BitReader& in = reader_.start(input);
    window_.startEntry(out, entry.unpackedSize);
    const bool sizeKnown = entry.unpackedSize != UINT64_MAX;
    if (entry.unpackedSize == 0 && !in.hasBits(1)) return Result::Ok;

    Result result = Result::Ok;
    if (!window_.full()) {
        if (!readFlags(in)) result = Result::BadData;
        flagsLeft_ = 8;
    }
    if (result == Result::Ok) result = run(in, sizeKnown);
    if (result == Result::Ok && !window_.flush()) result = Result::Aborted;
    return result;
}

Result Rar15Decoder::run(BitReader& in, bool sizeKnown) {
    while (sizeKnown ? !window_.full() : in.hasBits(8)) {
        if (in.overrun()) return Result::BadData;
        if (!window_.flushIfBig()) return Result::Aborted;
        if (literalMode_) {
            literal(in);
            continue;
        }
        bool first = false;
        if (!nextFlag(in, first)) return Result::BadData;
        if (first) {
            if (matchWeight_ > literalWeight_) longMatch(in);
            else literal(in);
            continue;
        }
        bool second = false;
        if (!nextFlag(in, second)) return Result::BadData;
        if (second) {
            if (matchWeight_ > literalWeight_) literal(in);
            else longMatch(in);
        } else {
            shortMatch(in);
        }
    }
    return in.overrun() ? Result::BadData : Result::Ok;
}

bool Rar15Decoder::nextFlag(BitReader& in, bool& bit) {
    if (--flagsLeft_ < 0) {
        if (!readFlags(in)) return false;
        flagsLeft_ = 7;
    }
    bit = (flagBits_ & 0x80) != 0;
    flagBits_ = (flagBits_ << 1) & 0xff;
    return true;
}

bool Rar15Decoder::readFlags(BitReader& in) {
    std::uint32_t place = decodePrefix(in, kPlace2);
    if (place > 0xff) return false;  // the order has 256 entries
    flagBits_ = flags_.entry[place] >> 8;
    flags_.use(place, 0xff);
    return true;
}

void Rar15Decoder::shortMatch(BitReader& in) {
    literalRun_ = 0;
    std::uint32_t bits = in.peek(16);
    if (repeats_ == 2) {
        in.skip(1);
        if (bits >= 0x8000) {
            copyString(history_.lastDistance, history_.lastLength);
            return;
        }
        bits <<= 1;
        repeats_ = 0;
    }
    bits = (bits >> 8) & 0xff;

    const bool longTable = avgLength1_ >= 37;
    const std::uint8_t* lengths = longTable ? kShortLength2 : kShortLength1;
    const std::uint8_t* patterns = longTable ? kShortPattern2 : kShortPattern1;
    const std::size_t switched = longTable ? 3 : 1;
    std::uint32_t code = 0;
    int codeLength = 0;
    for (; code < 15; ++code) {
        codeLength = code == switched ? static_cast<int>(shortSwitch_) + 3 : lengths[code];
        if (((bits ^ patterns[code]) & (0xffu & ~(0xffu >> codeLength))) == 0) break;
    }
    in.skip(codeLength);

    if (code >= kRepeatLastCode) {
        if (code == kRepeatLastCode) {
            ++repeats_;
            copyString(history_.lastDistance, history_.lastLength);
            return;
        }
        repeats_ = 0;
        if (code == kFarMatchCode) {
            std::uint32_t length = decodePrefix(in, kLength2) + 5;
            std::uint32_t distance = (in.peek(16) >> 1) | 0x8000;
            in.skip(15);
            history_.lastLength = length;
            history_.lastDistance = distance;
            copyString(distance, length);
            return;
        }
        std::uint32_t distance = history_.back(code - kOldDistanceCode + 1);
        std::uint32_t length = decodePrefix(in, kLength1) + 2;
        if (length == kSwitchLength && code == kOldDistanceCode) {
            shortSwitch_ ^= 1;
            return;
        }
        if (distance > kNearDistance) ++length;
        if (distance >= maxDistance3_) ++length;
        remember(distance, length);
        copyString(distance, length);
        return;
    }

    repeats_ = 0;
    avgLength1_ += code;
    avgLength1_ -= avgLength1_ >> 4;
    std::uint32_t place = decodePrefix(in, kPlace2) & 0xff;
    std::uint32_t distance = shortDistances_[place];
    if (place > 0) {
        shortDistances_[place] = shortDistances_[place - 1];
        shortDistances_[place - 1] = distance;
    }
    ++distance;
    std::uint32_t length = code + 2;
    remember(distance, length);
    copyString(distance, length);
}

void Rar15Decoder::longMatch(BitReader& in) {
    literalRun_ = 0;
    matchWeight_ += 16;
    if (matchWeight_ > 0xff) {
        matchWeight_ = 0x90;
        literalWeight_ >>= 1;
    }
    const std::uint32_t oldAvgLength2 = avgLength2_;

    std::uint32_t length;
    std::uint32_t bits = in.peek(16);
    if (avgLength2_ >= 122) {
        length = decodePrefix(in, kLength2);
    } else if (avgLength2_ >= 64) {
        length = decodePrefix(in, kLength1);
    } else if (bits < 0x100) {
        length = bits;
        in.skip(16);
    } else {
        length = 0;
        while (((bits << length) & 0x8000) == 0) ++length;
        in.skip(static_cast<int>(length) + 1);
    }
    avgLength2_ += length;
    avgLength2_ -= avgLength2_ >> 5;

    std::uint32_t place;
    if (avgPlaceB_ > 0x28ff) place = decodePrefix(in, kPlace2);
    else if (avgPlaceB_ > 0x6ff) place = decodePrefix(in, kPlace1);
    else place = decodePrefix(in, kPlace0);
    avgPlaceB_ += place;
    avgPlaceB_ -= avgPlaceB_ >> 8;

    std::uint32_t high = distances_.use(place, 0xff);
    std::uint32_t distance = ((high & 0xff00) | (in.peek(16) >> 8)) >> 1;
    in.skip(7);

    const std::uint32_t oldAvgLength3 = avgLength3_;
    if (length != 1 && length != 4) {
        if (length == 0 && distance <= maxDistance3_) {
            ++avgLength3_;
            avgLength3_ -= avgLength3_ >> 8;
        } else if (avgLength3_ > 0) {
            --avgLength3_;
        }
    }
    length += 3;
    if (distance >= maxDistance3_) ++length;
    if (distance <= kNearDistance) length += 8;
    if (oldAvgLength3 > 0xb0 || (avgPlace_ >= 0x2a00 && oldAvgLength2 < 0x40)) maxDistance3_ = kFarDistanceWide;
    else maxDistance3_ = kFarDistance;
    remember(distance, length);
    copyString(distance, length);
}

void Rar15Decoder::literal(BitReader& in) {
    std::uint32_t bits = in.peek(16);
    std::uint32_t place;
    if (avgPlace_ > 0x75ff) place = decodePrefix(in, kPlace4);
    else if (avgPlace_ > 0x5dff) place = decodePrefix(in, kPlace3);
    else if (avgPlace_ > 0x35ff) place = decodePrefix(in, kPlace2);
    else if (avgPlace_ > 0x0dff) place = decodePrefix(in, kPlace1);
    else place = decodePrefix(in, kPlace0);
    place &= 0xff;

    if (literalMode_) {
        if (place == 0 && bits > 0xfff) place = 0x100;
        if (place == 0) {
            // The escape: either back to flags, or a short match of 3 or 4 bytes.
            bits = in.peek(16);
            in.skip(1);
            if (bits & 0x8000) {
                literalRun_ = 0;
                literalMode_ = false;
                return;
            }
            std::uint32_t length = (bits & 0x4000) ? 4 : 3;
            in.skip(1);
            std::uint32_t distance = decodePrefix(in, kPlace2);
            distance = (distance << 5) | (in.peek(16) >> 11);
            in.skip(5);
            copyString(distance, length);
            return;
        }
        --place;
    } else if (literalRun_++ >= 16 && flagsLeft_ == 0) {
        literalMode_ = true;
    }
    avgPlace_ += place;
    avgPlace_ -= avgPlace_ >> 8;
    literalWeight_ += 16;
    if (literalWeight_ > 0xff) {
        literalWeight_ = 0x90;
        matchWeight_ >>= 1;
    }
    window_.put(static_cast<std::uint8_t>(literals_.entry[place] >> 8));
    literals_.use(place, 0xa1);
}

}  // namespace
}  // namespace rar15

std::unique_ptr<Decoder> makeRar15Decoder() { return std::make_unique<rar15::Rar15Decoder>(); }

}  // namespace unrar
