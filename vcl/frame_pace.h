// The display's pace: a window paints at most once a display frame, and work that keeps the
// program busy hands the messages over at most once a frame; a person sees no more than that.
#pragma once

#include <chrono>
#include <functional>

namespace vcl {

using FrameTime = std::chrono::steady_clock::time_point;

// One display frame of the primary screen (60 Hz when the screen does not say).
std::chrono::nanoseconds FrameInterval();

// The clock the pacing reads: the steady clock, or a test's own.
FrameTime FrameNow();
void SetFrameClock(std::function<FrameTime()> clock);

// Says when a frame has passed since the last time it said so.
class TFramePace {
public:
    // True on the first call and on the first call a frame after the last true.
    bool Due();
    // What is left of the frame since the last true (zero when due).
    std::chrono::nanoseconds Remaining() const;

private:
    FrameTime last_{};
    std::chrono::nanoseconds interval_{};  // the screen's, asked once: Due() runs for every block
    bool started_ = false;
};

}  // namespace vcl
