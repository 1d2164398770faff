#include "progress_bar.h"

#include "exceptions.h"

#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace vcl {

TProgressBar::TProgressBar(TComponent* AOwner)
    : TWinControl(AOwner), bar_(new QProgressBar), held_(new QTimer(bar_)) {
    // The widget's child: a value held for the next frame is never shown on a widget that is gone.
    held_->setSingleShot(true);
    held_->setTimerType(Qt::PreciseTimer);
    held_->callOnTimeout([this] { ShowValues(); });
    bar_->setTextVisible(false);
    SetWidget(bar_);
    ReceiveMouseAt(bar_);
    SetTabStop(false);
    SetBounds(0, 0, 150, 16);
    Apply();
}

void TProgressBar::SetParams(std::int32_t min, std::int32_t max) {
    if (max < min) throw Exception("TProgressBar property out of range");
    min_ = min;
    max_ = max;
    position_ = std::clamp(position_, min_, max_);
    ShowValues();
}

void TProgressBar::SetPosition(std::int32_t value) {
    position_ = std::clamp(value, min_, max_);
    if (MovesTheBar()) ShowValues();
}

void TProgressBar::ShowValues() {
    // A run of small entries empties and fills the bar thousands of times a second: the widget,
    // which repaints and tells assistive tools of every value, hears of them once a frame.
    if (held_->isActive()) return;
    if (pace_.Due()) return Apply();
    held_->start(std::chrono::ceil<std::chrono::milliseconds>(pace_.Remaining()));
}

bool TProgressBar::MovesTheBar() const {
    // Within an entry, only a position that moves the fill by a whole pixel or reaches either end
    // is worth showing.
    if (min_ == max_ || position_ == min_ || position_ == max_) return true;
    const std::int64_t moved = std::abs(std::int64_t{position_} - bar_->value());
    return moved * std::max(1, bar_->width()) >= std::int64_t{max_} - min_;
}

void TProgressBar::Apply() {
    // An empty range would make Qt's bar spin as busy; it shows as an empty bar instead.
    if (min_ == max_) {
        bar_->setRange(0, 1);
        bar_->setValue(0);
        return;
    }
    bar_->setRange(min_, max_);
    bar_->setValue(position_);
}

}  // namespace vcl
