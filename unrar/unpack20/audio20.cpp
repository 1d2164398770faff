/*
 * Computes each byte from a weighted prediction. Per channel, it also sums how far off each
 * one-step change to a weight would have been, and applies the best change every 32 bytes.
 */
#include "audio20.h"

#include <cstdlib>

namespace unrar::rar20 {

std::uint8_t AudioPredictor::decode(int channel, std::uint32_t delta) {
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    ++c.count;
    c.delta[3] = c.delta[2];
    c.delta[2] = c.delta[1];
    c.delta[1] = c.lastDelta - c.delta[0];
    c.delta[0] = c.lastDelta;

    // `sum` is eight times the prediction, so the shift by 3 removes the scale. The byte is the
    // prediction minus `delta`, modulo 256.
    int sum = 8 * c.lastByte + c.weight[0] * c.delta[0] + c.weight[1] * c.delta[1] +
              c.weight[2] * c.delta[2] + c.weight[3] * c.delta[3] + c.weight[4] * channelDelta_;
    std::uint8_t predicted = static_cast<std::uint8_t>(sum >> 3);
    std::uint8_t byte = static_cast<std::uint8_t>(predicted - delta);

    // `delta` is read as a signed byte times 8, the scale of the terms. error[0] keeps the weights
    // as they are; error[1+2i] belongs to lowering weight i and error[2+2i] to raising it.
    int d = static_cast<std::int8_t>(static_cast<std::uint8_t>(delta)) * 8;
    const int terms[5] = {c.delta[0], c.delta[1], c.delta[2], c.delta[3], channelDelta_};
    c.error[0] += static_cast<std::uint32_t>(std::abs(d));
    for (int i = 0; i < 5; ++i) {
        c.error[static_cast<std::size_t>(1 + 2 * i)] += static_cast<std::uint32_t>(std::abs(d - terms[i]));
        c.error[static_cast<std::size_t>(2 + 2 * i)] += static_cast<std::uint32_t>(std::abs(d + terms[i]));
    }

    c.lastDelta = static_cast<std::int8_t>(static_cast<std::uint8_t>(byte - c.lastByte));
    channelDelta_ = c.lastDelta;
    c.lastByte = byte;

    if ((c.count & 0x1f) == 0) {
        std::uint32_t least = c.error[0];
        // On a tie the earlier candidate wins, since only a strictly smaller sum replaces it.
        // Every sum restarts at zero.
        std::size_t best = 0;
        c.error[0] = 0;
        for (std::size_t i = 1; i < c.error.size(); ++i) {
            if (c.error[i] < least) {
                least = c.error[i];
                best = i;
            }
            c.error[i] = 0;
        }
        // Odd candidates lower a weight, even ones raise it, each within -17..16.
        if (best != 0) {
            int& w = c.weight[(best - 1) / 2];
            if (best % 2 == 1) {
                if (w >= -16) --w;
            } else {
                if (w < 16) ++w;
            }
        }
    }
    return byte;
}

}  // namespace unrar::rar20
