// A RAR 5.0 stream of one byte repeated: an entry of gigabytes in an archive of kilobytes (4 KiB
// a bit), for tests that need an entry that is still being written when they act.
#pragma once

#include <cstdint>
#include <vector>

namespace rar5test {

// The packed data of `size` (1 or more) copies of `byte`.
std::vector<std::uint8_t> longRun(std::uint8_t byte, std::uint64_t size);

}  // namespace rar5test
