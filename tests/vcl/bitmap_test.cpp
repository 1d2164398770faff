/*
 * Tests TBitmap's reading of BMP data and the drawing a TCanvas does on a bitmap. Pictures are
 * written with WriteBmpFile or BmpFile, or built byte by byte. They are then read back through
 * LoadFromFile or LoadFromData and compared pixel for pixel with the QImage they came from. Canvas
 * tests fill bitmaps with a brush, draw or copy into them, and check single pixels through Pixel.
 */
#include "bitmap.h"
#include "bmp_file.h"
#include "canvas.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QFile>

namespace {

using namespace vcl;

// Each pixel gets its own mix of channels from its position, so a swapped channel or shifted row
// breaks the comparison; pixel (2, 1), for example, is qRgb(14, 13, 3).
TBitmap Gradient(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
    return TBitmap(image);
}

TEST(Bitmap, ReadsTwentyFourBitFilesExactly) {
    // Widths with every row padding (0 to 3 bytes), and the skin's button strip.
    QTemporaryDir dir;
    struct Case { int w, h; qint64 size; };
    // Sizes are 54 header bytes plus rows of 3 bytes per pixel padded to a multiple of four. For
    // example, 402 pixels take 1206 bytes padded to 1208, times 21 rows is 25368, plus 54 gives
    // 25422; 1x1 is 3 bytes padded to 4, plus 54, giving 58.
    for (const Case c : {Case{402, 21, 25422}, Case{195, 20, 11814}, Case{1, 1, 58}, Case{3, 2, 78}}) {
        const TBitmap original = Gradient(c.w, c.h);
        const QString path = dir.filePath("p.bmp");
        ASSERT_TRUE(WriteBmpFile(original.Image(), path));
        ASSERT_EQ(QFile(path).size(), c.size) << "a 24-bit file of " << c.w << "x" << c.h;
        TBitmap back;
        back.LoadFromFile(path.toStdString());
        EXPECT_EQ(back.Image(), original.Image()) << c.w << "x" << c.h;
    }
}

TEST(Bitmap, ReadsRowsBottomUpInBlueGreenRedOrder) {
    // A 1x2 file by hand: the last row first, black, then the top row, red.
    QByteArray file("BM", 2);
    auto put = [&file](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) file.append(static_cast<char>(v >> (8 * i)));
    };
    // The offset 54 is the 14-byte file header plus the 40-byte info header; the size 62 adds two
    // rows of 3 pixel bytes, each padded to 4.
    put(62, 4), put(0, 4), put(54, 4);                        // size, reserved, pixels' offset
    put(40, 4), put(1, 4), put(2, 4), put(1, 2), put(24, 2);  // header, 1 x 2, one plane, 24 bits
    put(0, 4), put(8, 4);                                     // uncompressed, 8 bytes of pixels
    file.append(QByteArray(16, '\0'));                        // resolution and palette: none
    // First the bottom row, black plus one pad byte, then the top row as blue 0, green 0, red 0xff
    // plus a pad byte.
    file.append(QByteArray("\0\0\0\0\0\0\xff\0", 8));
    TBitmap b;
    b.LoadFromData(file);
    ASSERT_EQ(b.Width(), 1);
    ASSERT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(b.Image().pixel(0, 1), qRgb(0, 0, 0));
}

// A bare signature, 60 bytes with no signature, and a file cut short must each throw and leave the
// 2x2 picture in place. A missing file throws too.
TEST(Bitmap, RefusesDataThatIsNoPictureAndKeepsItsOwn) {
    TBitmap b(2, 2);
    QByteArray truncated = BmpFile(TBitmap(4, 4).Image());
    truncated.chop(10);
    for (const QByteArray& bad : {QByteArray("BM"), QByteArray(60, 'x'), truncated}) {
        EXPECT_THROW(b.LoadFromData(bad), std::exception);
        EXPECT_EQ(b.Width(), 2);
    }
    EXPECT_THROW(b.LoadFromFile("/nonexistent/x.bmp"), std::exception);
}

TEST(Bitmap, EmptyStateAndAssignmentCopies) {
    TBitmap a;
    EXPECT_TRUE(a.Empty());
    TBitmap b = Gradient(4, 3);
    // Assign copies the pixels, so refilling b afterwards leaves a equal to a fresh gradient.
    // Assign(nullptr) then empties a and its palette.
    a.Assign(&b);
    b.Canvas().Brush.Color = clWhite;
    b.Canvas().FillRect(Rect(0, 0, 4, 3));
    EXPECT_EQ(a.Image(), Gradient(4, 3).Image());
    a.Assign(nullptr);
    EXPECT_TRUE(a.Empty());
    EXPECT_TRUE(a.Palette().empty());
}

// SRCCOPY takes the source, SRCAND ands it with the target bit by bit, and SRCPAINT ors them.
// Column 0 lies outside the destination rect and keeps dst.
TEST(Canvas, RasterOperationsCombinePixels) {
    const TColor dst = 0x0F0F0F, src = 0x3030F0;
    struct Case { TCopyMode mode; TColor expected; };
    for (const Case c : {Case{SRCCOPY, src}, Case{SRCAND, dst & src}, Case{SRCPAINT, dst | src}}) {
        TBitmap target(3, 1);
        target.Canvas().Brush.Color = dst;
        target.Canvas().FillRect(Rect(0, 0, 3, 1));
        TBitmap source(2, 1);
        source.Canvas().Brush.Color = src;
        source.Canvas().FillRect(Rect(0, 0, 2, 1));
        target.Canvas().CopyMode = c.mode;
        target.Canvas().CopyRect(Rect(1, 0, 3, 1), source, Rect(0, 0, 2, 1));
        EXPECT_EQ(target.Pixel(0, 0), dst) << std::hex << c.mode;
        EXPECT_EQ(target.Pixel(1, 0), c.expected) << std::hex << c.mode;
        EXPECT_EQ(target.Pixel(2, 0), c.expected) << std::hex << c.mode;
    }
}

TEST(Canvas, CopyReadsOnlyInsideTheSource) {
    TBitmap target(4, 1);
    target.Canvas().Brush.Color = clBlue;
    target.Canvas().FillRect(Rect(0, 0, 4, 1));
    TBitmap source(3, 1);
    source.Canvas().Brush.Color = clWhite;
    source.Canvas().FillRect(Rect(0, 0, 3, 1));
    // Columns 2..5 of a three-column picture: only column 2 exists.
    target.Canvas().CopyRect(Rect(0, 0, 4, 1), source, Rect(2, 0, 6, 1));
    // Source columns map one to one, so only target column 0 receives white. The rest stay blue
    // rather than being filled.
    EXPECT_EQ(target.Pixel(0, 0), clWhite);
    for (int x = 1; x < 4; ++x) EXPECT_EQ(target.Pixel(x, 0), clBlue) << x;
}

// Rectangle treats its right and bottom as exclusive, so the outline lands on column 9 and row 5,
// with nothing on column 10 or row 6. The pen, never set, draws black, bsClear leaves the inside
// white, and psDash leaves white gaps on the top edge.
TEST(Canvas, DashedOutlineWithClearBrushEndsOnePixelInside) {
    TBitmap b(12, 8);
    b.Canvas().Brush.Color = clWhite;
    b.Canvas().FillRect(Rect(0, 0, 12, 8));
    b.Canvas().Brush.Color = clRed;
    b.Canvas().Brush.Style = bsClear;
    b.Canvas().Pen.Style = psDash;
    b.Canvas().Rectangle(0, 0, 10, 6);
    EXPECT_EQ(b.Pixel(0, 0), clBlack);
    EXPECT_EQ(b.Pixel(3, 3), clWhite) << "inside stays unfilled";
    int right = 0, bottom = 0, outside = 0, gaps = 0;
    for (int y = 0; y < 8; ++y) right += b.Pixel(9, y) == clBlack, outside += b.Pixel(10, y) != clWhite;
    for (int x = 0; x < 12; ++x) bottom += b.Pixel(x, 5) == clBlack, outside += b.Pixel(x, 6) != clWhite;
    for (int x = 0; x < 10; ++x) gaps += b.Pixel(x, 0) == clWhite;
    EXPECT_GT(right, 0) << "right edge at W - 1";
    EXPECT_GT(bottom, 0) << "bottom edge at H - 1";
    EXPECT_EQ(outside, 0);
    EXPECT_GT(gaps, 0) << "the line is dashed";
}

}  // namespace
