/*
 * Tests that a windowless control paints onto its parent's surface, combining its picture with
 * what lies below by raster operation, in stacking order, and only when visible or in design mode.
 * Stamp fills a 4x4 bitmap with one colour in its constructor and copies it onto its bounds at
 * (2,2) with the chosen copy mode, counting its paints; At grabs the surface's widget and reads
 * back one pixel's colour.
 */
#include "bitmap.h"
#include "graphic_control.h"
#include "test_surface.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace vcl;

// Paints a bitmap with a raster operation over whatever lies beneath.
class Stamp : public TGraphicControl {
public:
    Stamp(TComponent* owner, TCopyMode mode, TColor color) : TGraphicControl(owner), mode_(mode), picture_(4, 4) {
        picture_.Canvas().Brush.Color = color;
        picture_.Canvas().FillRect(Rect(0, 0, 4, 4));
        SetBounds(2, 2, 4, 4);
    }
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        Canvas().CopyMode = mode_;
        Canvas().CopyRect(Rect(0, 0, Width(), Height()), picture_, Rect(0, 0, 4, 4));
        if (Designing()) {
            Canvas().Pen.Style = psDash;
            Canvas().Brush.Style = bsClear;
            Canvas().Rectangle(0, 0, Width(), Height());
        }
    }

private:
    TCopyMode mode_;
    TBitmap picture_;
};

TColor At(TWinControl& surface, int x, int y) { return ColorFromRgb(surface.Widget()->grab().toImage().pixel(x, y)); }

TEST(GraphicControl, PaintsWithRasterOperationsOverWhatLiesBelow) {
    const TColor below = 0x0F0F0F, source = 0x3030F0;
    struct Case { TCopyMode mode; TColor expected; };
    // Expected values traced from the surface's 0x0F0F0F background and the source 0x3030F0:
    // SRCAND gives 0x000000, SRCPAINT gives 0x3F3FFF, SRCCOPY the source itself.
    for (const Case c : {Case{SRCCOPY, source}, Case{SRCAND, below & source}, Case{SRCPAINT, below | source}}) {
        TestSurface surface;
        auto& stamp = surface.Make<Stamp>(c.mode, source);
        stamp.SetParent(&surface);
        EXPECT_EQ(At(surface, 3, 3), c.expected) << std::hex << c.mode;
        // (1,1) lies outside the stamp's bounds, which start at (2,2), so it must keep the surface
        // colour.
        EXPECT_EQ(At(surface, 1, 1), below);
    }
}

TEST(GraphicControl, LaterControlsPaintOverEarlierOnesAndHiddenOnesNotAtAll) {
    TestSurface surface;
    auto& first = surface.Make<Stamp>(SRCCOPY, clRed);
    auto& second = surface.Make<Stamp>(SRCCOPY, clLime);
    first.SetParent(&surface);
    second.SetParent(&surface);
    EXPECT_EQ(At(surface, 3, 3), clLime);
    second.Hide();
    EXPECT_EQ(At(surface, 3, 3), clRed);
    first.Hide();
    first.SetDesigning(true);
    const QImage shot = surface.Widget()->grab().toImage();
    int outline = 0;
    for (int i = 0; i < 4; ++i) outline += (ColorFromRgb(shot.pixel(2 + i, 2)) == clBlack) + (ColorFromRgb(shot.pixel(5, 2 + i)) == clBlack);
    EXPECT_GT(outline, 0) << "an invisible control shows its outline in design mode";
}

}  // namespace
