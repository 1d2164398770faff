// The length and distance slots of the RAR 2.0 and 2.9 LZ codes: each slot is a base value and a
// count of extra bits read after it. RAR 2.0 uses the first 48 distance slots, RAR 2.9 all 60.
#pragma once

#include <cstdint>

namespace unrar {

inline constexpr std::uint8_t kLengthBase[28] = {0,  1,  2,  3,  4,  5,  6,  7,   8,   10,  12,  14,  16,  20,
                                                 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224};
inline constexpr std::uint8_t kLengthBits[28] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                                 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
// Matches of length 2 at a short distance.
inline constexpr std::uint8_t kShortBase[8] = {0, 4, 8, 16, 32, 64, 128, 192};
inline constexpr std::uint8_t kShortBits[8] = {2, 2, 3, 4, 5, 6, 6, 6};

struct DistanceSlots {
    static constexpr int kCount = 60;
    std::uint32_t base[kCount];
    std::uint8_t bits[kCount];
    constexpr DistanceSlots() : base(), bits() {
        // Slots per bit count: 4 with none, 2 each for 1..15, 14 with 16, 12 with 18.
        constexpr std::uint8_t perBits[19] = {4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 14, 0, 12};
        std::uint32_t dist = 0;
        int slot = 0;
        for (int b = 0; b < 19; ++b) {
            for (int j = 0; j < perBits[b]; ++j, ++slot, dist += 1u << b) {
                base[slot] = dist;
                bits[slot] = static_cast<std::uint8_t>(b);
            }
        }
    }
};
inline constexpr DistanceSlots kDistanceSlots;

// Far matches are never short, so their length codes count from a longer length: a match at one
// of these distances or farther is one byte longer than its code says, for each of them it
// reaches. RAR 2.0's matches at an old distance count from kNearDistance on as well.
inline constexpr std::uint32_t kNearDistance = 0x101;
inline constexpr std::uint32_t kFarDistance = 0x2000;
inline constexpr std::uint32_t kVeryFarDistance = 0x40000;

}  // namespace unrar
