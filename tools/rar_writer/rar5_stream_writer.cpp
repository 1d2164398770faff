/*
 * Turns chosen code lengths and symbols into RAR 5.0 compressed blocks. Symbols go into body_, and
 * endBlock puts a flags byte, a check byte and the block size in front of that body before
 * appending it to out_. When beginBlock is given tables, it run-length codes their lengths through
 * 20 bit-length codes, and setCodes then builds the canonical codes that literal, match, repeat,
 * repeatLast and filter look up through code(). A block begun without tables keeps the previous
 * codes, so the first block or a useTables call must set them before any symbol is written.
 */
#include "rar5_stream_writer.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace rar5test {

// Every main symbol gets 9 bits, each distance slot 7, each low-distance code 4 and each
// repeat-length slot 6. distCodes (kDist by default) also moves where the lowDist and repLen
// lengths start inside lengths.
Tables Tables::full(int distCodes) {
    Tables t;
    t.distCodes = distCodes;
    for (int i = 0; i < kMain; ++i) t.main()[i] = 9;
    for (int i = 0; i < distCodes; ++i) t.dist()[i] = 7;
    for (int i = 0; i < kLowDist; ++i) t.lowDist()[i] = 4;
    for (int i = 0; i < kRepLen; ++i) t.repLen()[i] = 6;
    return t;
}

// A symbol of length 0 keeps a zero-length Code, which code() refuses. The bit patterns come from
// rartest::canonicalCodes over the same lengths.
std::vector<StreamWriter::Code> StreamWriter::canonical(const std::uint8_t* lengths, int count) {
    std::vector<Code> codes(static_cast<std::size_t>(count));
    const auto bits = rartest::canonicalCodes(lengths, static_cast<std::size_t>(count));
    for (std::size_t sym = 0; sym < codes.size(); ++sym)
        if (lengths[sym] != 0) codes[sym] = Code{bits[sym], lengths[sym]};
    return codes;
}

// at() throws std::out_of_range for a symbol past the table, and a zero length throws logic_error,
// so a symbol the tables cannot say is never written silently.
void StreamWriter::code(const std::vector<Code>& table, int sym) {
    const Code& c = table.at(static_cast<std::size_t>(sym));
    if (c.length == 0) throw std::logic_error("symbol without a code");
    body_.put(c.bits, c.length);
}

// Replaces body_, so anything written since the last endBlock is dropped. The has-tables flag read
// by endBlock comes from the given tables, or from rawTables when the caller writes the table bits
// through raw().
void StreamWriter::beginBlock(const std::optional<Tables>& tables, bool rawTables) {
    body_ = BitWriter();
    tablesInBlock_ = tables.has_value() || rawTables;
    if (tables) writeTables(*tables);
}

void StreamWriter::writeTables(const Tables& t) {
    // Run-length code the lengths: 18/19 for zeros, 16/17 to repeat the previous length.
    struct Item { int sym; std::uint32_t extra; int extraBits; };
    std::vector<Item> items;
    const int all = t.count();
    for (int i = 0; i < all;) {
        int run = 1;
        while (i + run < all && t.lengths[static_cast<std::size_t>(i + run)] == t.lengths[static_cast<std::size_t>(i)]) ++run;
        std::uint8_t v = t.lengths[static_cast<std::size_t>(i)];
        // For example, seven zero lengths become symbol 18 with extra 4 in 3 bits, and twenty
        // zeros become 19 with extra 9 in 7 bits. Longer runs are capped at 138 and finished on
        // later turns of the loop.
        if (v == 0 && run >= 3) {
            int n = std::min(run, 138);
            items.push_back(n <= 10 ? Item{18, static_cast<std::uint32_t>(n - 3), 3} : Item{19, static_cast<std::uint32_t>(n - 11), 7});
            i += n;
        } else if (v != 0 && run >= 4) {
            // A nonzero length is written once, then 16 or 17 repeats it n more times. A run of
            // five 9s gives 9, then 16 with extra 1.
            items.push_back(Item{v, 0, 0});
            int n = std::min(run - 1, 138);
            items.push_back(n <= 10 ? Item{16, static_cast<std::uint32_t>(n - 3), 3} : Item{17, static_cast<std::uint32_t>(n - 11), 7});
            i += 1 + n;
        } else {
            items.push_back(Item{v, 0, 0});
            ++i;
        }
    }
    std::array<std::uint8_t, 20> bl{};
    if (t.lengthCodeLengths) {
        bl = *t.lengthCodeLengths;
    } else {
        // Without given bit-length lengths, each bit-length symbol that items uses gets 5 bits and
        // the others 0, so the canonical code covers exactly what is written.
        for (const Item& it : items) bl[static_cast<std::size_t>(it.sym)] = 5;
    }
    // The 20 bit-length lengths go out 4 bits each. A 15 followed by a count codes a run of 3 to
    // 17 zeros (count = run - 2), so a real length of 15 is escaped as 15 then 0.
    for (int i = 0; i < 20;) {
        if (bl[static_cast<std::size_t>(i)] == 0) {
            int run = 1;
            while (i + run < 20 && bl[static_cast<std::size_t>(i + run)] == 0 && run < 17) ++run;
            if (run >= 3) {
                body_.put(15, 4);
                body_.put(static_cast<std::uint32_t>(run - 2), 4);
                i += run;
                continue;
            }
        }
        body_.put(bl[static_cast<std::size_t>(i)], 4);
        if (bl[static_cast<std::size_t>(i)] == 15) body_.put(0, 4);
        ++i;
    }
    auto blCodes = canonical(bl.data(), 20);
    for (const Item& it : items) {
        code(blCodes, it.sym);
        if (it.extraBits) body_.put(it.extra, it.extraBits);
    }
    setCodes(t);
}

void StreamWriter::useTables(const Tables& t) { setCodes(t); }

// Splits the single lengths array in stream order. t.distCodes must be the value used when the
// tables were written, or the later tables start at the wrong place.
void StreamWriter::setCodes(const Tables& t) {
    const std::uint8_t* l = t.lengths.data();
    main_ = canonical(l, kMain);
    dist_ = canonical(l + kMain, t.distCodes);
    lowDist_ = canonical(l + kMain + t.distCodes, kLowDist);
    repLen_ = canonical(l + kMain + t.distCodes + kLowDist, kRepLen);
}

void StreamWriter::endBlock(const BlockOptions& o) {
    // For example, 21 body bits give size 3 and lastBits 5, so the low three flag bits hold 4. An
    // empty body gives size 0 and lastBits 8.
    std::uint64_t bits = body_.bitCount();
    std::uint32_t size = static_cast<std::uint32_t>((bits + 7) / 8);
    std::uint32_t lastBits = static_cast<std::uint32_t>(bits - (size == 0 ? 0 : size - 1) * 8);
    if (lastBits == 0) lastBits = 8;
    // sizeAdjust changes the declared size, which then picks sizeBytes. The check byte covers the
    // declared size, so a wrong size still passes the check unless badChecksum is set.
    std::uint32_t declared = static_cast<std::uint32_t>(static_cast<int>(size) + o.sizeAdjust);
    int sizeBytes = o.sizeBytes ? o.sizeBytes : declared < 0x100 ? 1 : declared < 0x10000 ? 2 : 3;
    std::uint32_t flags = (lastBits - 1) | static_cast<std::uint32_t>(sizeBytes - 1) << 3 |
                          (o.last ? 0x40u : 0u) | (tablesInBlock_ ? 0x80u : 0u);
    std::uint32_t check = (0x5A ^ flags ^ declared ^ (declared >> 8) ^ (declared >> 16)) & 0xFF;
    if (o.badChecksum) check ^= 1;
    // Each block header starts on a byte boundary of out_. The body follows unpadded, since only
    // lastBits of its last byte count.
    out_.align();
    out_.put(flags, 8);
    out_.put(check, 8);
    out_.putBytesLE(declared, sizeBytes);
    out_.append(body_);
}

void StreamWriter::literal(std::uint8_t b) { code(main_, b); }

void StreamWriter::literals(const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t b : bytes) literal(b);
}

void StreamWriter::mainSymbol(int sym) { code(main_, sym); }

// Lengths 2 to 9 use slots 0 to 7 with no extra bits. Length 20 gives v 18, high 4, two extra bits
// of value 2, and slot 4*3 + 0 = 12.
LengthCode lengthCode(std::uint32_t length) {
    std::uint32_t v = length - 2;
    if (v < 8) return {static_cast<int>(v), 0, 0};
    int high = std::bit_width(v) - 1;
    int extraBits = high - 2;
    return {4 * (high - 1) + static_cast<int>((v >> extraBits) & 3), v & ((1u << extraBits) - 1), extraBits};
}

// Distances 1 to 4 use slots 0 to 3. Distance 100 gives d 99, high 6 and five extra bits, so slot
// 12 + 1 = 13 with extra 3, split into one high bit 0 and low code 3.
DistanceCode distanceCode(std::uint64_t distance) {
    std::uint64_t d = distance - 1;
    if (d < 4) return {static_cast<int>(d), 0, 0, -1};
    int high = std::bit_width(d) - 1;
    int extraBits = high - 1;
    std::uint64_t extra = d & ((std::uint64_t{1} << extraBits) - 1);
    DistanceCode c{2 * high + static_cast<int>((d >> extraBits) & 1), extra, extraBits, -1};
    if (extraBits >= 4) {
        c.high = extra >> 4;
        c.highBits = extraBits - 4;
        c.low = static_cast<int>(extra & 15);
    }
    return c;
}

void StreamWriter::putLength(const std::vector<Code>& table, int offset, std::uint32_t length) {
    LengthCode c = lengthCode(length);
    code(table, offset + c.slot);
    body_.put(c.extra, c.extraBits);
}

void StreamWriter::match(std::uint32_t length, std::uint64_t distance) {
    // The length is coded less lengthBonus for far distances. The high extra bits are raw, and the
    // low four go through lowDist_.
    putLength(main_, 262, length - lengthBonus(distance));
    DistanceCode c = distanceCode(distance);
    code(dist_, c.slot);
    body_.put(c.high, c.highBits);
    if (c.low >= 0) code(lowDist_, c.low);
}

void StreamWriter::repeat(int index, std::uint32_t length) {
    code(main_, 258 + index);
    // The repeated match's length is coded with repLen_ slots starting at 0, not with main_ slots
    // starting at 262.
    putLength(repLen_, 0, length);
}

void StreamWriter::repeatLast() { code(main_, 257); }

void StreamWriter::filter(std::uint32_t offset, std::uint32_t length, int type, int channels) {
    // Symbol 256, then the offset and the length, each as 2 bits of byte count less one followed
    // by that many little-endian bytes. Then 3 bits of type and, only for Delta, 5 bits of
    // channels less one.
    code(main_, 256);
    for (std::uint32_t v : {offset, length}) {
        int bytes = v < 0x100 ? 1 : v < 0x10000 ? 2 : v < 0x1000000 ? 3 : 4;
        body_.put(static_cast<std::uint32_t>(bytes - 1), 2);
        body_.putBytesLE(v, bytes);
    }
    body_.put(static_cast<std::uint32_t>(type), 3);
    if (type == Delta) body_.put(static_cast<std::uint32_t>(channels - 1), 5);
}

}  // namespace rar5test
