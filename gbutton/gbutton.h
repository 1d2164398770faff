// Unit Gbutton: TccGraphicButton, the windowless push button of the skinned windows. Its whole
// look is one frame of a picture strip; CurrentButton picks the frame, and the windows that own
// the buttons decide which frame shows when.
//
//   auto& b = form.Make<gbutton::TccGraphicButton>();
//   b.SetParent(&form);
//   b.SetNumberOfButtons(3);
//   b.SetButtonPicture(&strip);      // Width becomes the strip's width / 3, Height its height
//   b.SetCurrentButton(2);           // shows columns Width .. 2 * Width - 1 of the strip
#pragma once

#include "bitmap.h"
#include "graphic_control.h"

#include <memory>

namespace gbutton {

class TccGraphicButton : public vcl::TGraphicControl {
public:
    explicit TccGraphicButton(vcl::TComponent* AOwner);
    ~TccGraphicButton() override;

    // The owned bitmaps always exist. Filling them in place (as a window description does)
    // bypasses the write rules: the bounds stay as they are and no repaint is requested.
    vcl::TBitmap* ButtonPicture() const { return FButtonPicture.get(); }
    vcl::TBitmap* ButtonMask() const { return FButtonMask.get(); }
    vcl::TBitmap* PaletteBitmap() const { return FPaletteBitmap.get(); }
    int NumberOfButtons() const { return FNumberOfButtons; }
    int CurrentButton() const { return FCurrentButton; }
    bool Transparent() const { return FTransparent; }

    // Copies the picture (null empties the button's own) and sizes the button to one frame.
    void SetButtonPicture(const vcl::TBitmap* Value);
    void SetButtonMask(const vcl::TBitmap* Value);
    void SetPaletteBitmap(const vcl::TBitmap* Value);
    // Ignored unless above 0 and different; otherwise Width becomes the picture's width / Value.
    void SetNumberOfButtons(int Value);
    // Ignored unless within 1 .. NumberOfButtons and different from the frame shown.
    void SetCurrentButton(int Value);
    void SetTransparent(bool Value);

    // The palette that the parent realises for this button: PaletteBitmap's, never the picture's.
    vcl::TPalette GetPalette() const override;

    // How many repaints the write rules have asked for since construction (construction's own
    // request included); a write that is ignored asks for none.
    int RepaintRequests() const { return FRepaintRequests; }

protected:
    void Paint() override;

private:
    void RequestRepaint();
    void PaintSlice(const vcl::TBitmap& Strip, vcl::TCopyMode Mode);

    std::unique_ptr<vcl::TBitmap> FButtonPicture;
    std::unique_ptr<vcl::TBitmap> FButtonMask;
    int FNumberOfButtons = 1;
    int FCurrentButton = 1;
    bool FTransparent = false;
    std::unique_ptr<vcl::TBitmap> FPaletteBitmap;
    int FRepaintRequests = 0;
};

}  // namespace gbutton
