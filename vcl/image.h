// A windowless picture shown at its natural size from the control's top-left corner.
#pragma once

#include "bitmap.h"
#include "graphic_control.h"

namespace vcl {

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* AOwner);

    const TBitmap& Picture() const { return picture_; }
    // Copies the picture.
    void SetPicture(const TBitmap& picture);

protected:
    void Paint() override;

private:
    TBitmap picture_;
};

}  // namespace vcl
