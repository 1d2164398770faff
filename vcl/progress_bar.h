// A progress bar over 32-bit Min, Max and Position (Qt's bar is 32 bits wide, so the range check
// of 16-bit progress controls never applies).
#pragma once

#include "frame_pace.h"
#include "win_control.h"

#include <cstdint>

class QProgressBar;
class QTimer;

namespace vcl {

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* AOwner);

    std::int32_t Min() const { return min_; }
    std::int32_t Max() const { return max_; }
    std::int32_t Position() const { return position_; }
    // Max below Min raises "TProgressBar property out of range"; nothing changes then.
    void SetMin(std::int32_t value) { SetParams(value, max_); }
    void SetMax(std::int32_t value) { SetParams(min_, value); }
    void SetParams(std::int32_t min, std::int32_t max);
    // The position is kept within Min..Max. The bar on the screen follows it by whole pixels, at
    // most once a display frame: values set within a frame reach it when the frame is due.
    void SetPosition(std::int32_t value);

private:
    bool MovesTheBar() const;
    void ShowValues();
    void Apply();

    QProgressBar* bar_;
    TFramePace pace_;
    QTimer* held_;
    std::int32_t min_ = 0;
    std::int32_t max_ = 100;
    std::int32_t position_ = 0;
};

}  // namespace vcl
