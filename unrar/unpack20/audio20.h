// The multimedia mode of RAR 2.0: each byte is coded as its difference from a prediction made
// from the channel's recent deltas and the neighbouring channel's; the predictor retunes its
// weights every 32 bytes towards whichever of its terms would have erred least.
#pragma once

#include <array>
#include <cstdint>

namespace unrar::rar20 {

class AudioPredictor {
public:
    static constexpr int kMaxChannels = 4;

    void reset() { *this = AudioPredictor(); }
    // The byte that `delta` (a decoded symbol, 0..255) stands for on channel `channel`.
    std::uint8_t decode(int channel, std::uint32_t delta);

private:
    struct Channel {
        std::array<int, 5> weight{};  // of the last four deltas' terms and the channel delta
        std::array<int, 4> delta{};   // recent first and second differences
        int lastDelta = 0;
        std::array<std::uint32_t, 11> error{};  // summed error of each candidate adjustment
        std::uint32_t count = 0;
        std::uint8_t lastByte = 0;
    };

    std::array<Channel, kMaxChannels> channels_{};
    int channelDelta_ = 0;  // the last delta of whichever channel came last
};

}  // namespace unrar::rar20
