/*
 * Implements Rar29Decoder's PPM blocks. ppmRun takes characters from ppm_ into the window until a
 * Step is due. After the escape character ppmEsc_, a second character selects a command: 0 is a
 * new block header, 2 the end of the entry, 3 a filter, 4 a long match, and 5 a repeat of the last
 * byte. readFilterPpm reads a filter in the same layout as readFilterLz, one PPM character per
 * byte.
 */
#include "rar29decoder.h"

namespace unrar::rar29 {

namespace {

// How far a PPM block may read past its entry's bytes: the range coder looks four bytes ahead.
constexpr std::uint64_t kPpmReadAhead = 16;

}  // namespace

Rar29Decoder::Step Rar29Decoder::readFilterPpm() {
    int firstByte = ppm_.decodeChar();
    if (firstByte < 0) return Step::BadData;
    std::uint32_t length = (firstByte & 7) + 1u;
    if (length == 7) {
        int b = ppm_.decodeChar();
        if (b < 0) return Step::BadData;
        length = static_cast<std::uint32_t>(b) + 7;
    } else if (length == 8) {
        int b1 = ppm_.decodeChar();
        if (b1 < 0) return Step::BadData;
        int b2 = ppm_.decodeChar();
        if (b2 < 0) return Step::BadData;
        // The 16-bit size is stored high byte first.
        length = static_cast<std::uint32_t>(b1 * 256 + b2);
    }
    std::vector<std::uint8_t> code(length);
    for (auto& b : code) {
        int c = ppm_.decodeChar();
        if (c < 0) return Step::BadData;
        b = static_cast<std::uint8_t>(c);
    }
    return addFilter(static_cast<unsigned>(firstByte), code);
}

Rar29Decoder::Step Rar29Decoder::ppmRun() {
    BitReader& br = *br_;
    std::uint8_t* const win = window_.get();
    for (;;) {
        // Because the range coder reads ahead, truncation is judged only beyond kPpmReadAhead
        // bytes past the delivered input.
        if (br.position() > br.deliveredBits() + kPpmReadAhead * 8) return Step::Truncated;
        if (pos_ >= flushPos_) {
            Step s = flush();
            if (s != Step::Continue) return s;
        }
        // Past the entry's size only the codes that end it or change block may follow.
        bool probe = probing();
        int ch = ppm_.decodeChar();
        if (ch < 0) return Step::BadData;
        if (ch == ppmEsc_) {
            int next = ppm_.decodeChar();
            if (next < 0) return Step::BadData;
            if (next == 0) {
                Step s = readTables();
                if (s != Step::Continue || !ppmMode_) return s;
                continue;
            }
            if (next == 2) return Step::EndOfEntry;
            // While probing, only codes 0 and 2 are honoured; any other command means the entry is
            // complete.
            if (probe) return Step::EndOfEntry;
            if (next == 3) {
                Step s = readFilterPpm();
                if (s != Step::Continue) return s;
                continue;
            }
            if (next == 4) {
                std::uint32_t distance = 0;
                for (int i = 0; i < 3; ++i) {
                    int c = ppm_.decodeChar();
                    if (c < 0) return Step::BadData;
                    distance = (distance << 8) | static_cast<std::uint32_t>(c);
                }
                int len = ppm_.decodeChar();
                if (len < 0) return Step::BadData;
                // Three bytes of distance, high byte first, plus 2, and a length byte plus 32.
                // Bytes 00 01 00 with 5 give distance 258 and length 37.
                copyString(static_cast<std::uint32_t>(len) + 32, distance + 2);
                continue;
            }
            if (next == 5) {
                int len = ppm_.decodeChar();
                if (len < 0) return Step::BadData;
                // Distance 1 repeats the last byte length + 4 times, so a length byte of 0 writes
                // four bytes.
                copyString(static_cast<std::uint32_t>(len) + 4, 1);
                continue;
            }
            // Any other code stands for the escape character itself.
        }
        // A plain character while probing means the entry already has all its bytes.
        if (probe) return Step::EndOfEntry;
        win[pos_ & mask_] = static_cast<std::uint8_t>(ch);
        ++pos_;
    }
}

}  // namespace unrar::rar29
