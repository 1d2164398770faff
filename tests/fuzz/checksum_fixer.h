// Puts right checksums back into a mutated archive, so that a mutant gets past the header checks
// and reaches the code behind them: every header's checksum of both formats, and on request the
// data checksum of every stored, unsplit entry. Headers after an encryption point are left alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

void fixChecksums(std::uint8_t* data, std::size_t size, bool storedData);

}  // namespace fuzz
