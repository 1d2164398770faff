// RAR 5.0 symbols on their way from a reader to the thread that unpacks them: a batch of
// commands, each a match or a special record, with the literal symbols before each kept in a
// byte array of their own (recorder.h writes them, replay.h applies them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "symbols.h"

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

// A filter record in a command's 64 bits: offset 32 bits, length 23 (at most
// kMaxFilterLength), type 2, channels - 1: 5.
std::uint64_t packFilter(const FilterRecord& f);
FilterRecord unpackFilter(std::uint64_t packed);

}  // namespace unrar::rar50
