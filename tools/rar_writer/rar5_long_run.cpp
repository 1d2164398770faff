#include "rar5_long_run.h"

#include "rar5_stream_writer.h"

namespace rar5test {

std::vector<std::uint8_t> longRun(std::uint8_t byte, std::uint64_t size) {
    // The longest match a length slot can say, then the one-bit code of "the last match again".
    constexpr std::uint32_t kLongest = 4097;
    constexpr int kMatchSymbol = 262 + 43;
    // Blocks stay small for any reader: the symbols of one block.
    constexpr std::uint64_t kBlockSymbols = 200000;

    Tables tables;
    tables.main()[byte] = 2;
    tables.main()[257] = 1;
    tables.main()[kMatchSymbol] = 2;
    for (std::uint8_t* table : {tables.dist(), tables.lowDist(), tables.repLen()}) table[0] = table[1] = 1;

    StreamWriter w;
    w.beginBlock(tables);
    w.literal(byte);
    std::uint64_t left = size - 1;
    std::uint64_t symbols = 1;
    auto symbol = [&] {
        if (++symbols % kBlockSymbols != 0) return;
        w.endBlock({});
        w.beginBlock(std::nullopt);
    };
    if (left >= kLongest) {
        w.match(kLongest, 1);
        left -= kLongest;
        symbol();
    }
    for (; left >= kLongest; left -= kLongest) {
        w.repeatLast();
        symbol();
    }
    for (; left > 0; --left) {
        w.literal(byte);
        symbol();
    }
    w.endBlock({.last = true});
    return w.bytes();
}

}  // namespace rar5test
