#include "progress_bar.h"

#include "exceptions.h"

#include <QProgressBar>

#include <algorithm>
#include <cstdlib>

namespace vcl {

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner), bar_(new QProgressBar) {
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
    Apply();
}

void TProgressBar::SetPosition(std::int32_t value) {
    position_ = std::clamp(value, min_, max_);
    if (MovesTheBar()) Apply();
}

bool TProgressBar::MovesTheBar() const {
    // A run sets the position once per data block, far more often than the bar can show: the
    // widget, which redraws and tells assistive tools on every value, hears of a position only
    // when it moves the fill by a whole pixel or reaches either end.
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
