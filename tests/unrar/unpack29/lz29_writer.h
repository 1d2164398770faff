// Test-side encoder for unpack 2.9 LZ streams: emits blocks with chosen code lengths and the
// codes for literals, matches and the repeat forms, and keeps the bytes they stand for.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bit_writer.h"

namespace lz29test {

using rartest::BitWriter;

// Canonical codes from lengths, as deflate defines them (shorter codes first, then by symbol).
struct Code {
    // code[s] is the bit pattern of symbol s, and len[s] is its bit count.
    std::vector<std::uint32_t> code;
    std::vector<int> len;
    explicit Code(const std::vector<int>& lengths)
        : code(rartest::canonicalCodes(lengths.data(), lengths.size())), len(lengths) {}
    void put(BitWriter& w, int symbol) const { w.put(code[symbol], len[symbol]); }
};

// A block sends 299 + 60 + 17 + 28 = 404 lengths, in this order.
constexpr int kMainSymbols = 299, kDistanceSymbols = 60, kLowDistanceSymbols = 17, kRepeatSymbols = 28;
constexpr int kTable = kMainSymbols + kDistanceSymbols + kLowDistanceSymbols + kRepeatSymbols;

class LzWriter {
public:
    // Nine bits are enough for 299 main symbols (2^9 = 512), and 6 and 5 bits cover the other
    // parts in the same way.
    LzWriter() {
        // A flat code unless a test picks other lengths.
        lengths_.assign(kTable, 0);
        for (int i = 0; i < kMainSymbols; ++i) lengths_[i] = 9;
        for (int i = 0; i < kDistanceSymbols; ++i) lengths_[kMainSymbols + i] = 6;
        for (int i = 0; i < kLowDistanceSymbols; ++i) lengths_[kMainSymbols + kDistanceSymbols + i] = 5;
        for (int i = 0; i < kRepeatSymbols; ++i) lengths_[kMainSymbols + kDistanceSymbols + kLowDistanceSymbols + i] = 5;
    }

    std::vector<int>& lengths() { return lengths_; }
    BitWriter& bits() { return w_; }
    std::string& expected() { return out_; }

    // Block header: LZ, the lengths sent plainly (or as changes to the previous table).
    void tables(bool keepOld = false) {
        // Restarts the low-distance repeat bookkeeping, so match() neither counts down nor checks
        // against a repeat begun under an earlier block.
        prevLow_ = 0;
        repeatLeft_ = 0;
        w_.align();
        // First bit 0 marks an LZ block. The second bit says the lengths are changes to the
        // previous table.
        w_.put(0, 1);
        w_.put(keepOld ? 1 : 0, 1);
        for (int i = 0; i < 20; ++i) w_.put(5, 4);  // the bit-length code: 20 symbols of 5 bits
        for (int i = 0; i < kTable; ++i) {
            int prev = keepOld ? sent_[i] : 0;
            // Each length goes out as (new - old) & 15 under the flat 5-bit code; for example, 9
            // changing to 8 sends 15.
            w_.put(static_cast<std::uint32_t>((lengths_[i] - prev) & 15), 5);
            sent_[i] = lengths_[i];
        }
        // Codes are rebuilt only here, so edits through lengths() take effect at the next tables()
        // call.
        makeCodes();
    }

    void literal(char c) {
        main_->put(w_, static_cast<std::uint8_t>(c));
        out_ += c;
    }
    void literals(const std::string& s) {
        for (char c : s) literal(c);
    }

    // A match with explicit length and distance codes; lowRepeat sends the low distance bits
    // as "same as last time" (which the caller must make true), which then holds for the next
    // 15 long distances too.
    void match(std::uint32_t length, std::uint32_t distance, bool lowRepeat = false) {
        // The match is sent one length shorter at 0x2000 or more and two shorter at 0x40000 or
        // more. For example, length 20 at 0x20F8 sends the value 20 - 1 - 3 = 16.
        std::uint32_t adjust = (distance >= 0x2000) + (distance >= 0x40000);
        putLength(length - adjust - 3, 271, *main_);
        std::uint32_t d = distance - 1;
        int slot = 0;
        while (slot + 1 < kDistanceSymbols && distBase(slot + 1) <= d) ++slot;
        dist_->put(w_, slot);
        int b = distBits(slot);
        std::uint32_t extra = d - distBase(slot);
        if (b > 0) {
            // Slots above 9 carry at least 4 extra bits. The high bits are sent plainly and the
            // low 4 bits go through the low-distance code.
            if (slot > 9) {
                if (b > 4) w_.put(extra >> 4, b - 4);
                std::uint32_t low = extra & 15;
                // Low symbol 16 covers this match and the next 15 long distances. Each of them
                // must have the same low bits, or the writer throws.
                if (repeatLeft_ > 0 || lowRepeat) {
                    if (low != prevLow_) throw std::logic_error("low distance bits differ from the repeated ones");
                    if (repeatLeft_ > 0) {
                        --repeatLeft_;
                    } else {
                        low_->put(w_, 16);
                        repeatLeft_ = 15;
                    }
                } else {
                    low_->put(w_, static_cast<int>(low));
                    prevLow_ = low;
                }
            } else {
                w_.put(extra, b);
            }
        }
        copy(length, distance);
        remember(distance);
        lastLength_ = length;
    }
    void repeatLast() {
        main_->put(w_, 258);
        // Reuses old_[0] without reordering the history.
        copy(lastLength_, old_[0]);
    }
    void oldDistance(int index, std::uint32_t length) {
        // Moves the chosen distance to the front of the history. The length, minus 2, is sent
        // directly as a repeat-code slot.
        main_->put(w_, 259 + index);
        std::uint32_t distance = old_[index];
        for (int i = index; i > 0; --i) old_[i] = old_[i - 1];
        old_[0] = distance;
        putLength(length - 2, -1, *rep_);
        copy(length, distance);
        lastLength_ = length;
    }
    void shortDistance(std::uint32_t distance) {
        static const std::uint32_t base[8] = {0, 4, 8, 16, 32, 64, 128, 192};
        static const int bits[8] = {2, 2, 3, 4, 5, 6, 6, 6};
        // Picks the largest base at most distance - 1; for example, distance 5 gives slot 1,
        // symbol 264 and 2 zero bits. Distances above 256 are out of range.
        int slot = 7;
        while (base[slot] > distance - 1) --slot;
        main_->put(w_, 263 + slot);
        w_.put(distance - 1 - base[slot], bits[slot]);
        copy(2, distance);
        remember(distance);
        lastLength_ = 2;
    }
    void filter(const std::vector<std::uint8_t>& definition, std::uint8_t firstByte) {
        main_->put(w_, 257);
        w_.put(firstByte, 8);
        // Low bits 6 send the length minus 7 in one byte, and 7 sends it in 16 bits. Any other
        // value sends no length field.
        if ((firstByte & 7) == 6) w_.put(static_cast<std::uint32_t>(definition.size() - 7), 8);
        if ((firstByte & 7) == 7) w_.put(static_cast<std::uint32_t>(definition.size()), 16);
        for (auto b : definition) w_.put(b, 8);
    }
    // 256 and its flags: a new table follows in this entry, or the entry ends (the next entry
    // reading new tables or not).
    void newTable() {
        main_->put(w_, 256);
        w_.put(1, 1);
    }
    void endOfEntry(bool nextHasTables = false) {
        main_->put(w_, 256);
        w_.put(0, 1);
        w_.put(nextHasTables ? 1 : 0, 1);
    }
    void raw(int symbol) { main_->put(w_, symbol); }

    std::vector<std::uint8_t> take() { return w_.take(); }
    std::string takeExpected() {
        // Returns only the text added since the last call, which gives each entry of a solid chain
        // its own expected output.
        std::string s = out_.substr(taken_);
        taken_ = out_.size();
        return s;
    }

private:
    static std::uint32_t distBase(int slot) {
        // perBits[b] counts the slots with b extra bits, 60 slots in all. Bases step by 2^b; for
        // example slots 8 and 9 have bases 16 and 24 and carry 3 bits, and slot 10 has base 32 and
        // 4 bits.
        static const int perBits[19] = {4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 14, 0, 12};
        std::uint32_t dist = 0;
        int s = 0;
        for (int b = 0; b < 19; ++b)
            for (int j = 0; j < perBits[b]; ++j, ++s, dist += 1u << b)
                if (s == slot) return dist;
        return dist;
    }
    static int distBits(int slot) {
        static const int perBits[19] = {4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 14, 0, 12};
        int s = 0;
        for (int b = 0; b < 19; ++b)
            for (int j = 0; j < perBits[b]; ++j, ++s)
                if (s == slot) return b;
        return 0;
    }
    void putLength(std::uint32_t value, int offset, const Code& code) {
        static const std::uint32_t base[28] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10,  12,  14,  16,  20,
                                               24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224};
        static const int bits[28] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
        // Picks the largest base at most value; for example 9 gives slot 8 plus 1 extra bit of
        // value 1. offset 271 adds the slot to the main-code base, while -1 uses the slot as it
        // stands.
        int slot = 27;
        while (base[slot] > value) --slot;
        code.put(w_, offset >= 0 ? offset + slot : slot);
        if (bits[slot] > 0) w_.put(value - base[slot], bits[slot]);
    }
    void copy(std::uint32_t length, std::uint32_t distance) {
        // Copies one byte at a time, so overlapping copies repeat bytes; for example, distance 1
        // repeats the last byte.
        for (std::uint32_t i = 0; i < length; ++i) out_ += out_[out_.size() - distance];
    }
    void remember(std::uint32_t distance) {
        // Keeps a history of four distances, newest first.
        for (int i = 3; i > 0; --i) old_[i] = old_[i - 1];
        old_[0] = distance;
    }
    void makeCodes() {
        auto part = [&](int from, int n) { return std::vector<int>(lengths_.begin() + from, lengths_.begin() + from + n); };
        mainCode_ = std::make_unique<Code>(part(0, kMainSymbols));
        distCode_ = std::make_unique<Code>(part(kMainSymbols, kDistanceSymbols));
        lowCode_ = std::make_unique<Code>(part(kMainSymbols + kDistanceSymbols, kLowDistanceSymbols));
        repCode_ = std::make_unique<Code>(part(kMainSymbols + kDistanceSymbols + kLowDistanceSymbols, kRepeatSymbols));
        main_ = mainCode_.get();
        dist_ = distCode_.get();
        low_ = lowCode_.get();
        rep_ = repCode_.get();
    }

    BitWriter w_;
    std::string out_;
    std::size_t taken_ = 0;
    std::vector<int> lengths_;
    // Holds the lengths of the last table sent, which are the base for the next change-coded
    // table.
    std::array<int, kTable> sent_{};
    std::unique_ptr<Code> mainCode_, distCode_, lowCode_, repCode_;
    const Code* main_ = nullptr;
    const Code* dist_ = nullptr;
    const Code* low_ = nullptr;
    const Code* rep_ = nullptr;
    std::uint32_t old_[4] = {};
    std::uint32_t lastLength_ = 0;
    std::uint32_t prevLow_ = 0;
    int repeatLeft_ = 0;
};

}  // namespace lz29test
