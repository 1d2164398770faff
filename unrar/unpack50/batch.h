// RAR 5.0 symbols on their way from the thread that reads them to the one that unpacks them: a
// batch of commands, each a match or a special record, with the literal symbols before each kept
// in a byte array of their own. The unpacking side replays a batch into a WindowSink and sees
// exactly the calls the reader made, in order.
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
    std::uint64_t distance;  // of the match, or what the special record carries
};

inline constexpr std::uint32_t kSpecial = 0x80000000u;

enum class Special : std::uint32_t {
    Literals,  // only the literals before it
    Nothing,   // a symbol that made nothing
    Filter,    // a filter record, packed
    Overrun,   // from here on the reader is past the end of the data
    Fault,     // the reader stopped: the Result, and kAfterSymbol when a symbol had begun
    End,       // the last block is through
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
    // An empty batch to fill; null when the decoding is being stopped.
    virtual Batch* acquire() = 0;
    virtual void publish(Batch* batch) = 0;
};

// Writes the reader's symbols into batches, on the reading thread.
class Recorder {
public:
    explicit Recorder(BatchExchange& exchange) : exchange_(exchange) {}

    // Only once the input has ended can the reader run past it.
    Result symbol(const BitReader& br) {
        if (inputEnded_ && !overrunSent_ && br.overrun()) return overrun();
        return Result::Ok;
    }
    Result literal(std::uint8_t b) {
        if (lit_ == litEnd_ && !next()) return Result::Aborted;
        *lit_++ = Literal{b};
        ++run_;
        return Result::Ok;
    }
    Result match(std::uint32_t length, std::uint64_t distance) {
        if (cmd_ == cmdEnd_ && !next()) return Result::Aborted;
        *cmd_++ = Command{run_, length, distance};
        run_ = 0;
        return Result::Ok;
    }
    Result filter(const FilterRecord& f) {
        return put(Special::Filter, packFilter(f)) ? Result::Ok : Result::Aborted;
    }
    void none() { put(Special::Nothing, 0); }

    // The packed input has no more bytes.
    void inputEnded() { inputEnded_ = true; }
    // The reading ended with r, inside a symbol or not; hands the last batch over.
    void end(Result r, bool inSymbol);
    // Hands over what was recorded so far.
    void publish();

    // offset: 32 bits, length: 23 (at most kMaxFilterLength), type: 2, channels - 1: 5.
    static std::uint64_t packFilter(const FilterRecord& f);
    static FilterRecord unpackFilter(std::uint64_t packed);

private:
    Result overrun();
    bool put(Special what, std::uint64_t value);
    // Hands the full batch over and takes an empty one.
    bool next();

    BatchExchange& exchange_;
    Batch* batch_ = nullptr;
    Command* cmd_ = nullptr;
    Command* cmdEnd_ = nullptr;  // one short of the batch's end: room for the closing Literals
    Literal* lit_ = nullptr;
    Literal* litEnd_ = nullptr;
    std::uint32_t run_ = 0;  // literals since the last command
    bool inputEnded_ = false;
    bool overrunSent_ = false;
};

// The sink the reader fills on the reading thread.
class RecordingSink {
public:
    explicit RecordingSink(Recorder& r) : r_(&r) {}
    Result symbol(const BitReader& br) { return r_->symbol(br); }
    Result literal(std::uint8_t b) { return r_->literal(b); }
    Result match(std::uint32_t length, std::uint64_t distance) { return r_->match(length, distance); }
    Result filter(const FilterRecord& f) { return r_->filter(f); }
    void none() { r_->none(); }

private:
    Recorder* r_;
};

// Replays a batch into the window, on the unpacking thread. overrun carries over from batch to
// batch. Empty while the entry goes on; else its result.
std::optional<Result> replay(const Batch& batch, WindowSink& sink, bool& overrun);

}  // namespace unrar::rar50
