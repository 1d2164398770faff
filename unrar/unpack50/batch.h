// RAR 5.0 symbols on their way from a reader to the thread that unpacks them: a batch of
// commands, each a match or a special record, with the literal symbols before each kept in a
// byte array of their own. The unpacking side replays a batch into a WindowSink and sees exactly
// the calls the reader made, in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "decoder.h"
#include "symbols.h"
#include "window_output.h"

namespace unrar::rar50 {

struct Command {
    std::uint32_t literals;  // literal symbols before this command
    std::uint32_t length;    // of the match, or kSpecial | Special
    std::uint64_t distance;  // of the match, kRepeat | k for the k-th recent distance, or what
                             // the special record carries
};

inline constexpr std::uint32_t kSpecial = 0x80000000u;
inline constexpr std::uint64_t kRepeat = std::uint64_t{1} << 63;

enum class Special : std::uint32_t {
    Literals,    // only the literals before it
    RepeatLast,  // the last length again; carries whether the reader had run past the data
    Filter,      // a filter record, packed
    Overrun,     // from here on the reader is past the end of the data
    Fault,       // the reader stopped: the Result, and kAfterSymbol when a symbol had begun
    End,         // the last block is through
    Elsewhere,   // the symbols of a block read by another reader belong here
};

inline constexpr std::uint64_t kAfterSymbol = 0x100;

// Literal bytes as a type of their own: stores to them cannot alias the recorder's counters, so
// the reading loop keeps those in registers.
enum class Literal : std::uint8_t {};

struct Batch {
    static constexpr std::size_t kCommands = std::size_t{1} << 15;
    static constexpr std::size_t kLiterals = std::size_t{1} << 18;

    std::unique_ptr<Command[]> commands = std::make_unique_for_overwrite<Command[]>(kCommands);
    std::unique_ptr<Literal[]> literals = std::make_unique_for_overwrite<Literal[]>(kLiterals);
    std::size_t commandCount = 0;
    std::size_t literalCount = 0;
};

// Where a recorder gets empty batches and hands full ones over.
class BatchExchange {
public:
    virtual ~BatchExchange() = default;
    // An empty batch to fill; null when there is none to have now (the recording then stops).
    virtual Batch* acquire() = 0;
    virtual void publish(Batch* batch) = 0;
};

// Writes a reader's symbols into batches. Each record is written first and the batch handed over
// once full, so a recording that stops for want of a batch has lost nothing and can go on later.
class Recorder {
public:
    explicit Recorder(BatchExchange& exchange) : exchange_(exchange) { park(); }

    // Takes a batch to go on with; false when there is none.
    bool resume();

    // Only once the input has ended can the reader run past it.
    Result symbol(const BitReader& br) {
        if (inputEnded_ && !overrunSent_ && br.overrun()) return put(Special::Overrun, 0, overrunSent_);
        return Result::Ok;
    }
    Result literal(std::uint8_t b) {
        *lit_++ = Literal{b};
        ++run_;
        return lit_ == litEnd_ ? next() : Result::Ok;
    }
    Result match(std::uint32_t length, std::uint64_t distance) {
        *cmd_++ = Command{run_, length, distance};
        run_ = 0;
        return cmd_ == cmdEnd_ ? next() : Result::Ok;
    }
    Result repeat(int k, std::uint32_t length) { return match(length, kRepeat | static_cast<std::uint64_t>(k)); }
    Result repeatLast(const BitReader& br) { return put(Special::RepeatLast, br.overrun() ? 1 : 0); }
    Result filter(const FilterRecord& f) { return put(Special::Filter, packFilter(f)); }
    // The symbols of block number `block` are read elsewhere.
    Result elsewhere(std::uint64_t block) { return put(Special::Elsewhere, block); }

    // The packed input has no more bytes.
    void inputEnded() { inputEnded_ = true; }
    // Records that the reading stopped with r (not Ok), inside a symbol or not.
    Result fault(Result r, bool inSymbol) {
        return put(Special::Fault, static_cast<std::uint64_t>(r) | (inSymbol ? kAfterSymbol : 0));
    }
    Result endOfEntry() { return put(Special::End, 0); }
    // Hands over what was recorded so far.
    void publish();

    // offset: 32 bits, length: 23 (at most kMaxFilterLength), type: 2, channels - 1: 5.
    static std::uint64_t packFilter(const FilterRecord& f);
    static FilterRecord unpackFilter(std::uint64_t packed);

private:
    Result put(Special what, std::uint64_t value) {
        *cmd_++ = Command{run_, kSpecial | static_cast<std::uint32_t>(what), value};
        run_ = 0;
        return cmd_ == cmdEnd_ ? next() : Result::Ok;
    }
    Result put(Special what, std::uint64_t value, bool& sent) {
        sent = true;
        return put(what, value);
    }
    // Hands the full batch over and takes an empty one; Aborted when there is none.
    Result next();
    // Without a batch, records go to a spare place that sends every one of them to next().
    void park();

    BatchExchange& exchange_;
    Batch* batch_ = nullptr;
    Command* cmd_ = nullptr;
    Command* cmdEnd_ = nullptr;  // one short of the batch's end: room for the closing Literals
    Literal* lit_ = nullptr;
    Literal* litEnd_ = nullptr;
    std::uint32_t run_ = 0;  // literals since the last command
    bool inputEnded_ = false;
    bool overrunSent_ = false;
    Command spareCommand_[1];
    Literal spareLiteral_[1];
};

// The sink a reader fills with a recorder.
class RecordingSink {
public:
    // announce: asked as each block's symbols begin whether to read them here (blocks read
    // elsewhere are skipped); null: read them all.
    using Announce = bool (*)(void* context, Recorder& recorder, const BlockHeader& header);

    explicit RecordingSink(Recorder& r, Announce announce = nullptr, void* context = nullptr)
        : r_(&r), announce_(announce), context_(context) {}
    Result symbol(const BitReader& br) { return r_->symbol(br); }
    Result literal(std::uint8_t b) { return r_->literal(b); }
    Result match(std::uint32_t length, std::uint64_t distance) { return r_->match(length, distance); }
    Result repeat(int k, std::uint32_t length) { return r_->repeat(k, length); }
    Result repeatLast(const BitReader& br) { return r_->repeatLast(br); }
    Result filter(const FilterRecord& f) { return r_->filter(f); }
    bool readsHere(const BlockHeader& header) { return !announce_ || announce_(context_, *r_, header); }

private:
    Recorder* r_;
    Announce announce_;
    void* context_;
};

// Where a replay is in a batch.
struct ReplayCursor {
    std::size_t command = 0;
    std::size_t literal = 0;
};

// How a replay stopped.
struct Replayed {
    std::optional<Result> result;  // the entry is over, with this result
    bool elsewhere = false;        // at an Elsewhere record; the cursor is just past it
};

// Replays a batch from the cursor into the window, on the unpacking thread, up to its end, the
// entry's end or an Elsewhere record. overrun carries over from batch to batch.
Replayed replay(const Batch& batch, ReplayCursor& at, WindowSink& sink, bool& overrun);

}  // namespace unrar::rar50
