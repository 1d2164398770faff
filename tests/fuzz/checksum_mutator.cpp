// libFuzzer's custom mutator for the archive harnesses: its own mutation, then right checksums
// for most mutants; the rest keep wrong ones, so the checks themselves stay fuzzed.
#include <cstddef>
#include <cstdint>

#include "checksum_fixer.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 8 != 0) fuzz::fixChecksums(data, size, seed % 2 == 0);
    return size;
}
