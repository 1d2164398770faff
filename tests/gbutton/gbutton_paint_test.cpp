// What the button draws on its parent: the shown frame's slice, the two-pass masked drawing and
// the outline in design mode.
#include "gbutton.h"
#include "win_control.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using gbutton::TccGraphicButton;

constexpr QRgb kBackdrop = qRgb(200, 40, 90);
constexpr int kLeft = 10;
constexpr int kTop = 5;

class BackdropWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(kBackdrop)); }
};

// A windowed parent painted in one flat colour, so whatever the button leaves alone shows it.
class Backdrop : public vcl::TWinControl {
public:
    Backdrop() : TWinControl(nullptr) {
        SetWidget(new BackdropWidget);
        Widget()->resize(460, 40);  // a top-level widget is sized by itself, not by the bounds
    }
    QImage Render() const { return Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// Every column of the strip has its own colour, none of them black or the backdrop's.
QImage NumberedColumns(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x & 0xff, 60 + (x >> 8) * 100, 200 + y));
    return image;
}

class Painted : public testing::Test {
protected:
    Painted() {
        button.SetParent(&backdrop);
        button.SetLeft(kLeft);
        button.SetTop(kTop);
    }
    void SetStrip(const QImage& image) {
        const vcl::TBitmap strip(image);
        button.SetButtonPicture(&strip);
    }
    Backdrop backdrop;
    TccGraphicButton button{nullptr};
};

TEST_F(Painted, SecondFrameOfALargeStripShowsColumns134To267) {
    const QImage strip = NumberedColumns(402, 21);
    button.SetNumberOfButtons(3);
    SetStrip(strip);
    button.SetCurrentButton(2);
    const QImage shown = backdrop.Render();
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 134; ++x)
            ASSERT_EQ(shown.pixel(kLeft + x, kTop + y), strip.pixel(134 + x, y)) << x << "," << y;
    EXPECT_EQ(shown.pixel(kLeft - 1, kTop), kBackdrop);
    EXPECT_EQ(shown.pixel(kLeft + 134, kTop), kBackdrop);
    EXPECT_EQ(shown.pixel(kLeft, kTop + 21), kBackdrop);
}

TEST_F(Painted, SliceOutsideTheStripDrawsNothingThere) {
    const QImage strip = NumberedColumns(402, 21);
    button.SetNumberOfButtons(3);
    SetStrip(strip);
    button.SetCurrentButton(3);
    button.SetWidth(150);  // frame 3 is now columns 300 to 449: 48 of them past the strip's end
    QImage shown = backdrop.Render();
    for (int x = 0; x < 102; ++x)
        ASSERT_EQ(shown.pixel(kLeft + x, kTop), strip.pixel(300 + x, 0)) << x;
    for (int x = 102; x < 150; ++x)
        ASSERT_EQ(shown.pixel(kLeft + x, kTop), kBackdrop) << x;

    button.SetNumberOfButtons(1);  // 402 wide, frame 3 kept: wholly outside
    shown = backdrop.Render();
    for (int x = 0; x < 402; x += 7)
        ASSERT_EQ(shown.pixel(kLeft + x, kTop + 10), kBackdrop) << x;
}

// Frame 2 of a 12 x 2 strip: picture columns black, black, green, green over mask columns
// white, black, white, black. Frames 1 and 3 are white so a wrong slice shows.
struct MaskCase {
    const char* name;
    bool transparent;
    bool withMask;
    QRgb shown[4];
};

void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class MaskedDrawing : public Painted, public testing::WithParamInterface<MaskCase> {};

TEST_P(MaskedDrawing, CombinesMaskPictureAndBackground) {
    const QRgb green = qRgb(0, 200, 0);
    QImage picture(12, 2, QImage::Format_RGB32);
    QImage mask(12, 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    mask.fill(Qt::white);
    for (int y = 0; y < 2; ++y) {
        picture.setPixel(4, y, qRgb(0, 0, 0));
        picture.setPixel(5, y, qRgb(0, 0, 0));
        picture.setPixel(6, y, green);
        picture.setPixel(7, y, green);
        mask.setPixel(5, y, qRgb(0, 0, 0));
        mask.setPixel(7, y, qRgb(0, 0, 0));
    }
    button.SetNumberOfButtons(3);
    SetStrip(picture);
    button.SetCurrentButton(2);
    if (GetParam().withMask) {
        const vcl::TBitmap m(mask);
        button.SetButtonMask(&m);
    }
    button.SetTransparent(GetParam().transparent);
    const QImage shown = backdrop.Render();
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(shown.pixel(kLeft + x, kTop + 1), GetParam().shown[x]) << "column " << x;
}

INSTANTIATE_TEST_SUITE_P(
    Button, MaskedDrawing,
    testing::Values(
        // White mask over black picture lets the background through; white mask over green ORs it in.
        MaskCase{"MaskedLetsBackgroundThrough", true, true,
                 {kBackdrop, qRgb(0, 0, 0), qRgb(200, 40 | 200, 90), qRgb(0, 200, 0)}},
        MaskCase{"TransparentWithoutMaskIsOpaque", true, false,
                 {qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 200, 0), qRgb(0, 200, 0)}},
        MaskCase{"MaskIgnoredWhenOpaque", false, true,
                 {qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(0, 200, 0), qRgb(0, 200, 0)}}),
    [](const testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

bool AnyBlack(const QImage& image, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 0))
                return true;
    return false;
}

TEST_F(Painted, DesignModeDrawsADashedOutlineOnTheEdge) {
    button.SetDesigning(true);  // empty picture: the outline is all there is
    const QImage shown = backdrop.Render();
    const int right = kLeft + 29, bottom = kTop + 29;
    int black = 0;
    for (int x = kLeft; x <= right; ++x)
        black += shown.pixel(x, kTop) == qRgb(0, 0, 0);
    EXPECT_GT(black, 5);
    EXPECT_LT(black, 30);  // dashed, not solid
    EXPECT_TRUE(AnyBlack(shown, right, kTop, right, bottom));
    EXPECT_TRUE(AnyBlack(shown, kLeft, bottom, right, bottom));
    EXPECT_TRUE(AnyBlack(shown, kLeft, kTop, kLeft, bottom));
    EXPECT_FALSE(AnyBlack(shown, kLeft + 1, kTop + 1, right - 1, bottom - 1));  // no fill
    EXPECT_FALSE(AnyBlack(shown, right + 1, kTop, right + 1, bottom + 1));
    EXPECT_FALSE(AnyBlack(shown, kLeft, bottom + 1, right + 1, bottom + 1));
}

TEST_F(Painted, OutlineLiesOverThePictureAndOnlyInDesignMode) {
    const QImage strip = NumberedColumns(402, 21);
    button.SetNumberOfButtons(3);
    SetStrip(strip);
    EXPECT_FALSE(AnyBlack(backdrop.Render(), 0, 0, 459, 39));
    button.SetDesigning(true);
    const QImage shown = backdrop.Render();
    EXPECT_TRUE(AnyBlack(shown, kLeft, kTop, kLeft + 133, kTop));
    EXPECT_TRUE(AnyBlack(shown, kLeft + 133, kTop, kLeft + 133, kTop + 20));
    EXPECT_EQ(shown.pixel(kLeft + 60, kTop + 10), strip.pixel(60, 10));
}

}  // namespace
