// The seam between the archive engine and the decompressors: the engine hands a decoder the
// packed bytes of one entry (already joined across volumes and decrypted) and takes the
// unpacked bytes; a decoder knows nothing of headers, volumes, files or callbacks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace unrar {

// Packed bytes of the current entry. read() returns how many bytes it put into dst: fewer than
// asked only at the end of the entry's packed data (then 0 on every later call).
class PackedInput {
public:
    virtual ~PackedInput() = default;
    virtual std::size_t read(std::uint8_t* dst, std::size_t n) = 0;
    // How many bytes read() can give from here without any effect one could see: no callback,
    // no new volume, no error for the entry. Reading them early changes nothing; UINT64_MAX when
    // no read has such effects.
    virtual std::uint64_t readableAhead() const { return 0; }
};

// Packed bytes held in memory.
class MemoryInput : public PackedInput {
public:
    MemoryInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t read(std::uint8_t* dst, std::size_t n) override {
        std::size_t take = std::min(n, size_ - pos_);
        if (take != 0) std::memcpy(dst, data_ + pos_, take);
        pos_ += take;
        return take;
    }
    std::uint64_t readableAhead() const override { return UINT64_MAX; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Unpacked bytes, in the order they are produced. write() returns false when the consumer wants
// no more (a callback refused, a write failed): the decoder then stops with Result::Aborted.
// A decoder may pass any block size; the engine regroups blocks for the process-data callback.
class UnpackedOutput {
public:
    virtual ~UnpackedOutput() = default;
    virtual bool write(const std::uint8_t* data, std::size_t n) = 0;
};

enum class Result {
    Ok,             // exactly the declared number of bytes was produced
    BadData,        // corrupt or truncated stream, or a size that disagrees with the data
    NoMemory,       // the dictionary cannot be had
    Aborted,        // the output refused more data
    UnknownFormat,  // a method or feature this decoder does not know
};

// What the engine knows of an entry that the decoder needs.
struct EntryParams {
    std::uint64_t unpackedSize = 0;  // bytes to produce; UINT64_MAX when unknown (stream ends it)
    std::uint64_t dictionarySize = 0;  // bytes, as the header declares it
    bool solid = false;  // the header asks to continue from the state the previous entry left
    // RAR 5.0 data only: 1 for the variant RAR 7 writes (unpack version 70), whose tables carry
    // 80 distance codes instead of 64.
    int algorithmVersion = 0;
    // Threads the decoder may use for this entry; 0: decoderThreads().
    int threads = 0;
};

// One decompressor and the stream it keeps. The protocol every family follows:
//
// - Ok: the entry came out whole, exactly unpackedSize bytes (with an unknown size: until its
//   stream ended cleanly), and the state is ready for a solid successor. BadData: the stream is
//   corrupt or truncated, or makes a size other than the header's. NoMemory, Aborted and
//   UnknownFormat as Result says. Nothing is handed on past unpackedSize.
// - Where an entry ends is the family's: RAR 1.5 and 2.0 at its size (or at the end of its
//   data), RAR 2.9 at its end-of-entry code or when only such a code may follow, RAR 5.0 after
//   its last block.
// - A match running past the size: RAR 1.5 and 2.0 cut the output at the size and keep the
//   whole match in the window, as their archivers wrote it; RAR 2.9 and 5.0 report BadData.
// - The successor rule: after an entry that ended in anything but Ok, a solid entry is refused
//   with BadData without reading a bit, however it would decode: the state it would continue
//   from is not what the archiver had.
// - A non-solid entry (or a solid one with no stream before it) starts afresh: window, tables,
//   models and distances reset, and the refusal cleared.
//
// Entries that are skipped or tested in a solid archive are still decoded (into an output that
// discards), so the state stays right. Stored data keeps no stream: its decoder opts out.
class Decoder {
public:
    virtual ~Decoder() = default;

    // Decodes one entry, keeping the protocol above.
    Result decode(PackedInput& in, UnpackedOutput& out, const EntryParams& entry);

    // A few words on what the last entry's BadData was ("bad Huffman table"); null when the
    // decoder did not say.
    const char* fault() const { return fault_; }

protected:
    enum class Start { Fresh, Continued };
    enum class Stream { Kept, None };  // None: every entry stands alone (stored data)

    explicit Decoder(Stream stream = Stream::Kept) : keepsStream_(stream == Stream::Kept) {}

    // The family's work: Fresh resets every piece of state first; Continued goes on from the
    // state the last entry, which ended in Ok, left.
    virtual Result decodeEntry(PackedInput& in, UnpackedOutput& out, const EntryParams& entry, Start start) = 0;

    Result badData(const char* what) {
        fault_ = what;
        return Result::BadData;
    }

private:
    enum class State { Empty, Good, Broken };

    const bool keepsStream_;
    State state_ = State::Empty;
    const char* fault_ = nullptr;
};

// The decompressors. A solid run that mixes versions of one family (2.0 and 2.6, 5.0 and 7.0)
// keeps one decoder, and so its state.
enum class DecoderFamily {
    None,   // not one of the packing methods 0x31-0x35, or a version no decoder knows
    Rar15,  // RAR 1.5
    Rar20,  // RAR 2.0 and 2.6
    Rar29,  // RAR 3.x and 4.x
    Rar50,  // RAR 5.0 and 7.0 (engine versions 50 and 70)
};

// The family a packed entry needs, by its unpack version and method.
DecoderFamily decoderFamily(int unpackVersion, int method);
// RAR 5's algorithm version as the decoder's parameters carry it: 1 for engine version 70.
int algorithmVersion(int unpackVersion);
// Null for DecoderFamily::None.
std::unique_ptr<Decoder> makeDecoder(DecoderFamily family);

// The threads a decoder may use for one entry: ZANDRI_UNRAR_THREADS when it holds a number of 1
// or more (at most kMaxDecoderThreads), else 2 on a machine with more than one core and 1 on a
// single core.
int decoderThreads();
inline constexpr int kMaxDecoderThreads = 64;

// One factory per decompressor, each defined in its own folder.
std::unique_ptr<Decoder> makeRar15Decoder();
std::unique_ptr<Decoder> makeRar20Decoder();
std::unique_ptr<Decoder> makeRar29Decoder();
std::unique_ptr<Decoder> makeRar50Decoder();

}  // namespace unrar
