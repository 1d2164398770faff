// A display clock that stands still until the test moves it: what the window paces to frames
// happens only when a frame is made to pass.
#pragma once

#include "frame_pace.h"

namespace vcltest {

class FakeFrameClock {
public:
    FakeFrameClock() {
        vcl::SetFrameClock([this] { return now_; });
    }
    ~FakeFrameClock() { vcl::SetFrameClock({}); }
    FakeFrameClock(const FakeFrameClock&) = delete;
    FakeFrameClock& operator=(const FakeFrameClock&) = delete;

    void PassFrame() { now_ += vcl::FrameInterval(); }

private:
    vcl::FrameTime now_ = std::chrono::steady_clock::now();
};

}  // namespace vcltest
