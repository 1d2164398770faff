/*
 * Implements Rar29Decoder's LZ blocks. lzRun decodes main-table symbols into the window at pos_
 * until it must stop and hand the caller a Step, calling readEndOfBlock, readTables and
 * readFilterLz for the control codes. readTables either starts a PPM block through ppm_ and sets
 * ppmMode_, or reads the four LZ tables as changes to oldTable_. Matches share oldDist_,
 * lastLength_ and lastDist_, and far distances share the low-bits repeat state prevLowDist_ and
 * lowDistRepCount_, which each LZ header clears.
 */
#include <cstring>

#include "code_lengths.h"
#include "lz_slots.h"
#include "rar29decoder.h"

namespace unrar::rar29 {

namespace {

// The low-distance code that repeats the last low bits, for this far distance and the next ones
// up to kLowRepeatRun.
constexpr int kLowRepeatCode = 16;
constexpr std::uint32_t kLowRepeatRun = 16;

}  // namespace

Rar29Decoder::Step Rar29Decoder::readTables() {
    BitReader& br = *br_;
    br.alignToByte();
    // A set first bit marks a PPM block. It is only peeked, so ppm_.init reads it as part of its
    // flag byte.
    if (br.peek(1)) {
        switch (ppm_.init(br, ppmEsc_)) {
            case PpmModel::InitResult::Ok: break;
            case PpmModel::InitResult::NoMemory: return Step::NoMemory;
            case PpmModel::InitResult::BadData: return Step::BadData;
        }
        // Init may have read more than the input holds. Up to 64 bits beyond what was delivered
        // are allowed; more is bad data.
        if (br.deliveredBits() + 64 < br.position()) return Step::BadData;
        ppmMode_ = true;
        return Step::Continue;
    }
    ppmMode_ = false;
    prevLowDist_ = lowDistRepCount_ = 0;
    // Reads the zero PPM bit together with the keep-old flag. When the flag is clear, the new
    // lengths are coded against all zeros.
    if (!(br.bits(2) & 1)) std::memset(oldTable_, 0, sizeof oldTable_);

    std::uint8_t table[kTableSize];
    if (!readCodeLengths(br, table, kTableSize, oldTable_)) return Step::BadData;
    if (br.overrun()) return Step::BadData;
    const std::uint8_t* lengths = table;
    if (!main_.build(lengths, kMainSymbols) || !distances_.build(lengths += kMainSymbols, kDistanceSymbols) ||
        !lowDistances_.build(lengths += kDistanceSymbols, kLowDistanceSymbols) ||
        !repeats_.build(lengths += kLowDistanceSymbols, kRepeatSymbols))
        return Step::BadData;
    // Saved only after all four tables are built, for the next header's changes.
    std::memcpy(oldTable_, table, sizeof oldTable_);
    tablesRead_ = true;
    return Step::Continue;
}

// A 1 bit means new tables in the same entry. A 0 bit followed by x ends the entry, and x says
// whether the next entry starts with new tables, so bits 01 give EndOfEntry with tablesRead_
// false.
Rar29Decoder::Step Rar29Decoder::readEndOfBlock() {
    BitReader& br = *br_;
    bool newTable;
    bool newFile = false;
    if (br.bits(1)) {
        newTable = true;
    } else {
        newFile = true;
        newTable = br.bits(1) != 0;
    }
    tablesRead_ = !newTable;
    if (newFile) return Step::EndOfEntry;
    return newTable ? readTables() : Step::Continue;
}

Rar29Decoder::Step Rar29Decoder::readFilterLz() {
    BitReader& br = *br_;
    unsigned firstByte = br.bits(8);
    // The low 3 bits give the program size: 1 to 6 as is, 7 means the next byte plus 7 (7 to 262),
    // and 8 means a 16-bit size.
    std::uint32_t length = (firstByte & 7) + 1;
    if (length == 7)
        length = br.bits(8) + 7;
    else if (length == 8)
        length = br.bits(16);
    std::vector<std::uint8_t> code(length);
    for (auto& b : code) b = static_cast<std::uint8_t>(br.bits(8));
    if (br.overrun()) return Step::BadData;
    return addFilter(firstByte, code);
}

Rar29Decoder::Step Rar29Decoder::lzRun() {
    BitReader& br = *br_;
    std::uint8_t* const win = window_.get();
    // Holds pos_ from before the current symbol, so that a symbol cut off by the end of the input
    // can be undone.
    std::uint64_t symbolStart = pos_;
    for (;;) {
        if (br.overrun()) {
            // The last code ran into the zeros past the end: it was never in the stream.
            pos_ = symbolStart;
            return Step::Truncated;
        }
        if (pos_ >= flushPos_) {
            Step s = flush();
            if (s != Step::Continue) return s;
        }
        symbolStart = pos_;
        if (probing()) {
            // The entry has all its bytes; only an end-of-block code may still follow.
            if (main_.decode(br) != kEndOfBlock) return Step::EndOfEntry;
            Step s = readEndOfBlock();
            if (s != Step::Continue || ppmMode_) return s;
            continue;
        }
        int num = main_.decode(br);
        // A -1 for bits that match no code also lands in this branch, so the check sits inside it.
        if (num < 256) {
            if (num < 0) return Step::BadData;
            // pos_ counts bytes without wrapping, and masking maps it into the window.
            win[pos_ & mask_] = static_cast<std::uint8_t>(num);
            ++pos_;
            continue;
        }
        if (num >= kLengthSlot) {
            num -= kLengthSlot;
            std::uint32_t length = kLengthBase[num] + 3u + br.bits(kLengthBits[num]);
            int slot = distances_.decode(br);
            if (slot < 0) return Step::BadData;
            std::uint32_t distance = kDistanceSlots.base[slot] + 1;
            if (int b = kDistanceSlots.bits[slot]) {
                // For slots above 9 the extra bits are split. All but the low 4 are read raw and
                // shifted up by 4, and the low 4 come from lowDistances_, so b = 6 reads 2 raw
                // bits.
                if (slot > 9) {
                    if (b > 4) distance += br.bits(b - 4) << 4;
                    if (lowDistRepCount_ > 0) {
                        --lowDistRepCount_;
                        distance += prevLowDist_;
                    } else {
                        int low = lowDistances_.decode(br);
                        if (low < 0) return Step::BadData;
                        // Code 16 reuses the last low value for this distance and for the next 15
                        // far ones, which then read no low code at all.
                        if (low == kLowRepeatCode) {
                            lowDistRepCount_ = kLowRepeatRun - 1;
                            distance += prevLowDist_;
                        } else {
                            distance += static_cast<std::uint32_t>(low);
                            prevLowDist_ = static_cast<std::uint32_t>(low);
                        }
                    }
                } else {
                    distance += br.bits(b);
                }
            }
            if (distance >= kFarDistance) {
                ++length;
                if (distance >= kVeryFarDistance) ++length;
            }
            insertOldDist(distance);
            lastLength_ = length;
            lastDist_ = distance;
            copyString(length, distance);
            continue;
        }
        if (num == kEndOfBlock) {
            Step s = readEndOfBlock();
            if (s != Step::Continue) return s;
            if (ppmMode_) return Step::Continue;
            continue;
        }
        if (num == kFilterCode) {
            Step s = readFilterLz();
            if (s != Step::Continue) return s;
            continue;
        }
        if (num == kRepeatLast) {
            // Before any match, lastLength_ is 0 and the code does nothing. Either way oldDist_ is
            // left as it is.
            if (lastLength_ != 0) copyString(lastLength_, lastDist_);
            continue;
        }
        if (num < kShortMatch) {
            // The chosen distance moves to the front and the ones before it move back one place,
            // so index 2 turns a, b, c, d into c, a, b, d. Its length starts at 2 and, unlike a
            // new distance, gets no bonus for being far.
            int index = num - kOldDistance;
            std::uint32_t distance = oldDist_[index];
            for (int i = index; i > 0; --i) oldDist_[i] = oldDist_[i - 1];
            oldDist_[0] = distance;
            int slot = repeats_.decode(br);
            if (slot < 0) return Step::BadData;
            std::uint32_t length = kLengthBase[slot] + 2u + br.bits(kLengthBits[slot]);
            lastLength_ = length;
            lastDist_ = distance;
            copyString(length, distance);
            continue;
        }
        // Short matches are always 2 bytes long and enter the distance history like new ones.
        int index = num - kShortMatch;
        std::uint32_t distance = kShortBase[index] + 1u + br.bits(kShortBits[index]);
        insertOldDist(distance);
        lastLength_ = 2;
        lastDist_ = distance;
        copyString(2, distance);
    }
}

}  // namespace unrar::rar29
