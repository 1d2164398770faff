#include "gbutton.h"

#include "canvas.h"

#include <algorithm>
#include <cstdint>

namespace gbutton {
namespace {

constexpr int kDefaultSize = 30;

}  // namespace

TccGraphicButton::TccGraphicButton(vcl::TComponent* AOwner)
    : TGraphicControl(AOwner),
      FButtonPicture(std::make_unique<vcl::TBitmap>()),
      FButtonMask(std::make_unique<vcl::TBitmap>()),
      FPaletteBitmap(std::make_unique<vcl::TBitmap>()) {
    SetBounds(Left(), Top(), kDefaultSize, kDefaultSize);
    RequestRepaint();
}

TccGraphicButton::~TccGraphicButton() {
    FButtonPicture.reset();
    FButtonMask.reset();
    FPaletteBitmap.reset();
}

void TccGraphicButton::SetButtonPicture(const vcl::TBitmap* Value) {
    if (Value != FButtonPicture.get())
        FButtonPicture->Assign(Value);
    int height = FButtonPicture->Height();
    int width = FButtonPicture->Width() / FNumberOfButtons;
    if (height == 0)
        height = kDefaultSize;
    if (width == 0)
        width = kDefaultSize;
    SetBounds(Left(), Top(), width, height);
    RequestRepaint();
}

void TccGraphicButton::SetButtonMask(const vcl::TBitmap* Value) {
    if (Value != FButtonMask.get())
        FButtonMask->Assign(Value);
    RequestRepaint();
}

void TccGraphicButton::SetPaletteBitmap(const vcl::TBitmap* Value) {
    if (Value != FPaletteBitmap.get())
        FPaletteBitmap->Assign(Value);
    RequestRepaint();
}

void TccGraphicButton::SetNumberOfButtons(int Value) {
    if (Value == FNumberOfButtons || Value <= 0)
        return;
    FNumberOfButtons = Value;
    SetBounds(Left(), Top(), FButtonPicture->Width() / Value, Height());
    RequestRepaint();
}

void TccGraphicButton::SetCurrentButton(int Value) {
    // The windows write a frame on every pointer move; only a real change may cost a repaint.
    if (Value == FCurrentButton || Value < 1 || Value > FNumberOfButtons)
        return;
    FCurrentButton = Value;
    RequestRepaint();
}

void TccGraphicButton::SetTransparent(bool Value) {
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    RequestRepaint();
}

vcl::TPalette TccGraphicButton::GetPalette() const { return FPaletteBitmap->Palette(); }

void TccGraphicButton::RequestRepaint() {
    ++FRepaintRequests;
    Invalidate();
}

// Copies the shown frame's slice of the strip onto the button. The part of the slice that lies
// outside the strip (a frame beyond the ones the picture holds, or a button larger than a frame)
// is not drawn, so nothing outside the picture is ever read.
void TccGraphicButton::PaintSlice(const vcl::TBitmap& Strip, vcl::TCopyMode Mode) {
    const std::int64_t width = Width();
    const std::int64_t sliceLeft = (FCurrentButton - std::int64_t{1}) * width;
    const std::int64_t left = std::max<std::int64_t>(sliceLeft, 0);
    const std::int64_t right = std::min<std::int64_t>(sliceLeft + width, Strip.Width());
    const int bottom = std::min(Height(), Strip.Height());
    if (left >= right || bottom <= 0)
        return;
    const int destLeft = static_cast<int>(left - sliceLeft);
    const int destRight = static_cast<int>(right - sliceLeft);
    vcl::TCanvas& canvas = Canvas();
    canvas.CopyMode = Mode;
    canvas.CopyRect(vcl::Rect(destLeft, 0, destRight, bottom), Strip,
                    vcl::Rect(static_cast<int>(left), 0, static_cast<int>(right), bottom));
}

void TccGraphicButton::Paint() {
    if (FButtonPicture->Height() > 0 && Visible()) {
        if (FTransparent && FButtonMask->Height() > 0) {
            // The mask's black keeps the picture's pixels; its white keeps what lies beneath,
            // where the picture is black.
            PaintSlice(*FButtonMask, vcl::SRCAND);
            PaintSlice(*FButtonPicture, vcl::SRCPAINT);
        } else {
            PaintSlice(*FButtonPicture, vcl::SRCCOPY);
        }
    }
    if (Designing()) {
        vcl::TCanvas& canvas = Canvas();
        canvas.Pen.Style = vcl::psDash;
        canvas.Brush.Style = vcl::bsClear;
        canvas.Rectangle(0, 0, Width(), Height());
    }
}

}  // namespace gbutton
