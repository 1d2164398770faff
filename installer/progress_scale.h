// Entries of 2 GiB and more do not fit the progress bar's signed 32-bit range: their size and
// position are shifted right together until the size fits, so the bar still fills once per entry.
#pragma once

#include <cstdint>

inline int ProgressShift(std::int64_t size) {
    int shift = 0;
    while ((size >> shift) > INT32_MAX) ++shift;
    return shift;
}

inline std::int32_t ScaledProgress(std::int64_t value, std::int64_t size) {
    return static_cast<std::int32_t>(value >> ProgressShift(size));
}
