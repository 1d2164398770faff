/*
 * Shows its bitmap unscaled from the control's origin; setting a new one repaints it.
 */
#include "image.h"

namespace vcl {

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 105, 105); }

void TImage::SetPicture(const TBitmap& picture) {
    picture_ = picture;
    Invalidate();
}

void TImage::Paint() { Canvas().Draw(0, 0, picture_); }

}  // namespace vcl
