/*
 * Supplies the length of a display frame and a clock that tests can replace. TFramePace compares
 * FrameNow with its last due time, using the interval it read from the screen on its first due
 * call.
 */
#include "frame_pace.h"

#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace vcl {
namespace {

// Empty unless a test sets it; FrameNow then reads the steady clock.
std::function<FrameTime()>& TestClock() {
    static std::function<FrameTime()> clock;
    return clock;
}

}  // namespace

std::chrono::nanoseconds FrameInterval() {
    qreal rate = 60;
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->refreshRate() >= 1)
        rate = screen->refreshRate();
    // At 60 Hz this gives 16,666,666 ns; a rate below 1 counts as unknown.
    return std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / rate));
}

FrameTime FrameNow() { return TestClock() ? TestClock()() : std::chrono::steady_clock::now(); }

void SetFrameClock(std::function<FrameTime()> clock) { TestClock() = std::move(clock); }

bool TFramePace::Due() {
    const FrameTime now = FrameNow();
    // Within the interval the call is not due and last_ stays, so frames are measured from the
    // last true.
    if (started_ && now - last_ < interval_) return false;
    if (!started_) interval_ = FrameInterval();
    started_ = true;
    last_ = now;
    return true;
}

std::chrono::nanoseconds TFramePace::Remaining() const {
    if (!started_) return {};
    const auto left = interval_ - (FrameNow() - last_);
    return left > std::chrono::nanoseconds::zero() ? left : std::chrono::nanoseconds::zero();
}

}  // namespace vcl
