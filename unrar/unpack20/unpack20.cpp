// RAR 2.0 (and 2.6, the same coding): LZ with Huffman-coded literals, lengths and distances,
// or the multimedia mode for 1 to 4 interleaved channels; a block switches tables and mode.
#include <algorithm>
#include <array>
#include <cstdint>

#include "audio20.h"
#include "bitreader.h"
#include "decoder.h"
#include "huffman.h"
#include "lz_slots.h"
#include "lzwindow.h"

namespace unrar {
namespace rar20 {
namespace {

// The main table's 298 symbols are the 256 literals, the codes 256 to 269 named below, and 28
// length slots from kLengthSlot, since 270 + 28 = 298.
constexpr int kMainSymbols = 298;     // 256 literals, repeat codes, table switch, lengths
constexpr int kDistanceSymbols = 48;
constexpr int kRepeatSymbols = 28;    // lengths of matches at an old distance
constexpr int kLengthSymbols = 19;    // the code that codes the other tables' bit lengths
constexpr int kAudioSymbols = 257;    // 256 deltas and the table switch
// One LZ block header codes the bit lengths of all three tables in a row: main, then distance,
// then repeat, 298 + 48 + 28 = 374 in all.
constexpr int kLzTableSize = kMainSymbols + kDistanceSymbols + kRepeatSymbols;
// Sized for the largest header, an audio one with the most channels, so that readTables' scratch
// array and oldLengths_ fit every block.
constexpr int kMaxTableSize = kAudioSymbols * AudioPredictor::kMaxChannels;

// The main table's codes above the literals.
constexpr int kRepeatLast = 256;   // the last match again
constexpr int kOldDistance = 257;  // 257-260: a match at one of the four last distances
constexpr int kShortMatch = 261;   // 261-268: 2 bytes at a short distance
constexpr int kNewTables = 269;    // a block header follows
constexpr int kLengthSlot = 270;   // 270-297: a match at a new distance
// An audio table's code above the deltas: a block header follows.
constexpr int kAudioNewTables = 256;

// Keeps the window, tables, distance history and audio state between calls, so a solid entry goes
// on where the last one stopped; only Start::Fresh clears them.
class Rar20Decoder final : public Decoder {
public:
private:
    Result decodeEntry(PackedInput& input, UnpackedOutput& out, const EntryParams& entry, Start start) override;
    void reset();
    bool readTables(BitReader& in);
    Result run(BitReader& in, bool sizeKnown);
    void copyString(std::uint32_t length, std::uint32_t distance);
    void readTrailingTables(BitReader& in);

    BitReaderSlot reader_;
    LzWindow window_;
    DistanceHistory history_;
    HuffmanDecoder main_, distances_, repeats_;
    std::array<HuffmanDecoder, AudioPredictor::kMaxChannels> audioTables_;
    // Bit lengths of the last block; a block may code its own as changes to them.
    std::array<std::uint8_t, kMaxTableSize> oldLengths_{};
    // Set once a header has been read. A solid successor reuses these tables and reads a header
    // only if none was read yet.
    bool tablesRead_ = false;
    bool audio_ = false;
    // Channel count of the last audio header. channel_ is the channel whose table and predictor
    // decode the next byte, and it cycles from 0 to channels_ - 1.
    int channels_ = 1;
    int channel_ = 0;
    AudioPredictor predictor_;
};

// Clears the state that carries from entry to entry. The window is cleared apart from it in
// decodeEntry, because that step can fail for lack of memory.
void Rar20Decoder::reset() {
    history_ = DistanceHistory();
    oldLengths_.fill(0);
    tablesRead_ = false;
    audio_ = false;
    channels_ = 1;
    channel_ = 0;
    predictor_.reset();
}

Result Rar20Decoder::decodeEntry(PackedInput& input, UnpackedOutput& out, const EntryParams& entry, Start start) {
    if (start == Start::Fresh) {
        if (!window_.clear()) return Result::NoMemory;
        reset();
    }
    BitReader& in = reader_.start(input);
    window_.startEntry(out, entry.unpackedSize);
    // UINT64_MAX stands for an unknown size. run then decodes until fewer than 8 bits of input
    // remain, instead of until the window holds the entry's bytes.
    const bool sizeKnown = entry.unpackedSize != UINT64_MAX;
    // An empty entry with no input has nothing to decode, so no header is read and tablesRead_
    // keeps its value.
    if (entry.unpackedSize == 0 && !in.hasBits(1)) return Result::Ok;

    Result result = Result::Ok;
    // Tables are read here only when no earlier entry left any; otherwise the first symbol is
    // decoded with the inherited tables.
    if (!tablesRead_ && !readTables(in)) result = badData("bad Huffman table");
    if (result == Result::Ok) result = run(in, sizeKnown);
    if (result == Result::Ok) {
        // A solid successor starts on the tables that may follow this entry's last byte.
        if (sizeKnown) readTrailingTables(in);
        // Writes what is still buffered in the window. A false result is reported as Aborted, not
        // as bad data.
        if (!window_.flush()) result = Result::Aborted;
    }
    return result;
}

Result Rar20Decoder::run(BitReader& in, bool sizeKnown) {
    // Each pass decodes one symbol. overrun is checked before it, so a symbol that read past the
    // input fails on the next pass or at the check after the loop.
    while (sizeKnown ? !window_.full() : in.hasBits(8)) {
        if (in.overrun()) return Result::BadData;
        if (!window_.flushIfBig()) return Result::Aborted;
        if (audio_) {
            // Audio bytes interleave the channels. With 3 channels the bytes are decoded by tables
            // 0, 1, 2, 0, 1, 2 and so on, each through its own predictor state.
            int symbol = audioTables_[static_cast<std::size_t>(channel_)].decode(in);
            if (symbol < 0) return Result::BadData;
            if (symbol == kAudioNewTables) {
                if (!readTables(in)) return badData("bad Huffman table");
                // The new header may have switched to LZ or changed the channel count, so the loop
                // starts over to pick the mode again.
                continue;
            }
            window_.put(predictor_.decode(channel_, static_cast<std::uint32_t>(symbol)));
            if (++channel_ == channels_) channel_ = 0;
            continue;
        }

        int symbol = main_.decode(in);
        if (symbol < 0) return Result::BadData;
        if (symbol < 256) {
            window_.put(static_cast<std::uint8_t>(symbol));
        } else if (symbol >= kLengthSlot) {
            int slot = symbol - kLengthSlot;
            // A new-distance match takes the slot's base length plus 3 plus the slot's extra bits,
            // then a distance slot from distances_ with its own extra bits.
            std::uint32_t length = kLengthBase[slot] + 3u + in.bits(kLengthBits[slot]);
            int code = distances_.decode(in);
            if (code < 0) return Result::BadData;
            std::uint32_t distance = kDistanceSlots.base[code] + 1 + in.bits(kDistanceSlots.bits[code]);
            // Longer distances get longer minimum lengths: one byte more from kFarDistance and two
            // from kVeryFarDistance. A coded length of 3 at a very far distance therefore copies 5
            // bytes.
            if (distance >= kFarDistance) {
                ++length;
                if (distance >= kVeryFarDistance) ++length;
            }
            copyString(length, distance);
        } else if (symbol == kNewTables) {
            if (!readTables(in)) return badData("bad Huffman table");
        } else if (symbol == kRepeatLast) {
            // Repeats the last match as it was. copyString records it again, so its distance also
            // moves into the history once more.
            copyString(history_.lastLength, history_.lastDistance);
        } else if (symbol < kShortMatch) {
            // Codes 257 to 260 pick the 1st to 4th most recent distance; for example, 259 gives
            // history_.back(3).
            std::uint32_t distance = history_.back(static_cast<std::uint32_t>(symbol - kOldDistance + 1));
            int slot = repeats_.decode(in);
            if (slot < 0) return Result::BadData;
            // Lengths here start at 2, not 3. They gain one byte for each of kNearDistance,
            // kFarDistance and kVeryFarDistance that the distance reaches, up to three in all.
            std::uint32_t length = kLengthBase[slot] + 2u + in.bits(kLengthBits[slot]);
            if (distance >= kNearDistance) {
                ++length;
                if (distance >= kFarDistance) {
                    ++length;
                    if (distance >= kVeryFarDistance) ++length;
                }
            }
            copyString(length, distance);
        } else {
            int slot = symbol - kShortMatch;
            // Codes 261 to 268 are always 2-byte matches. The code picks the short distance slot,
            // so 261 is slot 0.
            copyString(2, kShortBase[slot] + 1u + in.bits(kShortBits[slot]));
        }
    }
    return in.overrun() ? Result::BadData : Result::Ok;
}

// Every match, including repeats and short ones, becomes the newest history distance and the last
// length and distance before its bytes are copied.
void Rar20Decoder::copyString(std::uint32_t length, std::uint32_t distance) {
    history_.push(distance);
    history_.lastDistance = distance;
    history_.lastLength = length;
    window_.copy(distance, length);
}

// The header is laid out as a mode bit (audio), a keep-old bit, and in audio mode 2 bits of
// channel count minus one. Then come 19 4-bit lengths for the length code, and then the table
// lengths coded with it.
bool Rar20Decoder::readTables(BitReader& in) {
    const bool audio = in.bits(1) != 0;
    const bool keepOld = in.bits(1) != 0;
    int channels = channels_;
    // An LZ header leaves the channel count as it was; only an audio header sets it, to a value
    // from 1 to 4.
    if (audio) channels = static_cast<int>(in.bits(2)) + 1;
    // For example, 2 channels need 514 lengths and an LZ block needs 374.
    const int size = audio ? kAudioSymbols * channels : kLzTableSize;

    std::array<std::uint8_t, kLengthSymbols> codeLengths{};
    for (auto& l : codeLengths) l = static_cast<std::uint8_t>(in.bits(4));
    HuffmanDecoder lengthCode;
    if (!lengthCode.build(codeLengths.data(), kLengthSymbols)) return false;

    std::array<std::uint8_t, kMaxTableSize> lengths{};
    for (int i = 0; i < size;) {
        if (in.overrun()) return false;
        int code = lengthCode.decode(in);
        if (code < 0) return false;
        // Codes 0 to 15 are added mod 16 to the previous block's length at the same place when
        // keep-old is set. Old 14 and code 5 give (5 + 14) & 15 = 3.
        if (code < 16) {
            std::uint8_t old = keepOld ? oldLengths_[static_cast<std::size_t>(i)] : 0;
            lengths[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((code + old) & 0xf);
            ++i;
            continue;
        }
        std::uint32_t count;
        // Code 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros, and 18 writes
        // 11 to 138 zeros.
        if (code == 16) {
            if (i == 0) return false;  // nothing to repeat yet
            count = in.bits(2) + 3;
        } else if (code == 17) {
            count = in.bits(3) + 3;
        } else {
            count = in.bits(7) + 11;
        }
        // A run that would pass the table's end is cut at it, and the rest of the count is
        // dropped.
        for (; count > 0 && i < size; --count, ++i)
            lengths[static_cast<std::size_t>(i)] = code == 16 ? lengths[static_cast<std::size_t>(i - 1)] : 0;
    }
    if (in.overrun()) return false;

    // Nothing changes unless the whole block header is sound.
    if (audio) {
        std::array<HuffmanDecoder, AudioPredictor::kMaxChannels> tables;
        for (int c = 0; c < channels; ++c)
            if (!tables[static_cast<std::size_t>(c)].build(&lengths[static_cast<std::size_t>(c * kAudioSymbols)], kAudioSymbols))
                return false;
        for (int c = 0; c < channels; ++c) audioTables_[static_cast<std::size_t>(c)] = tables[static_cast<std::size_t>(c)];
        channels_ = channels;
        // A smaller channel count could leave channel_ past the end, such as channel_ 3 with a new
        // count of 2, so it restarts at 0.
        if (channel_ >= channels_) channel_ = 0;
    } else {
        HuffmanDecoder main, distances, repeats;
        if (!main.build(&lengths[0], kMainSymbols) ||
            !distances.build(&lengths[kMainSymbols], kDistanceSymbols) ||
            !repeats.build(&lengths[kMainSymbols + kDistanceSymbols], kRepeatSymbols))
            return false;
        main_ = main;
        distances_ = distances;
        repeats_ = repeats;
    }
    audio_ = audio;
    // Without keep-old, lengths past this table's size are zeroed too. A later keep-old header for
    // a larger table then starts from zeros there.
    if (!keepOld) oldLengths_.fill(0);
    std::copy_n(lengths.begin(), size, oldLengths_.begin());
    tablesRead_ = true;
    return true;
}

// Peeks at the next symbol after the entry's last byte. If it is the table switch, the header is
// read now and left for the next solid entry.
void Rar20Decoder::readTrailingTables(BitReader& in) {
    // Only when at least five bytes of this entry remain from the current byte on.
    if (!in.hasBits(40 - static_cast<int>(in.position() & 7))) return;
    int symbol = audio_ ? audioTables_[static_cast<std::size_t>(channel_)].decode(in) : main_.decode(in);
    if (symbol == (audio_ ? kAudioNewTables : kNewTables)) readTables(in);
}

}  // namespace
}  // namespace rar20

std::unique_ptr<Decoder> makeRar20Decoder() { return std::make_unique<rar20::Rar20Decoder>(); }

}  // namespace unrar
