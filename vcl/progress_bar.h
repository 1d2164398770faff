// A progress bar over 32-bit Min, Max and Position. A bar limited to 16 bits, as older progress
// controls are, refuses values outside 0..65535.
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

    bool Limited16Bit() const { return limited16Bit_; }
    void SetLimited16Bit(bool value) { limited16Bit_ = value; }

private:
    void Check16Bit(std::int64_t value) const;
    bool MovesTheBar() const;
    void ShowValues();
    void Apply();

    QProgressBar* bar_;
    TFramePace pace_;
    QTimer* held_;
    std::int32_t min_ = 0;
    std::int32_t max_ = 100;
    std::int32_t position_ = 0;
    bool limited16Bit_ = false;
};

}  // namespace vcl
