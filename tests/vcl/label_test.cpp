/*
 * Tests how a label draws its caption: mnemonic marks, clipping when the text is wider than a
 * fixed width, auto-sizing to the text, and opaque versus transparent backgrounds. Window makes a
 * black 300x60 form with a white font; Add places a 65x17 label before setting its caption and
 * parent, and Shot crops the form's grabbed client area to one label. Ink is any pixel brighter
 * than mid-grey, which with white text on black means text pixels.
 */
#include "form.h"
#include "label.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace vcl;

struct Window {
    TForm form{nullptr};
    Window() {
        form.SetClientSize(300, 60);
        form.SetColor(clBlack);
        TFont font;
        font.Color = clWhite;
        font.Height = -16;
        form.SetFont(font);
    }
    TLabel& Add(const std::string& caption, int left = 10, int top = 10) {
        auto& label = form.Make<TLabel>();
        label.SetBounds(left, top, 65, 17);
        label.SetCaption(caption);
        label.SetParent(&form);
        return label;
    }
    // The label's pixels, white where ink is.
    QImage Shot(const TLabel& label) {
        return form.ClientWidget()->grab().toImage().copy(label.Left(), label.Top(), label.Width(), label.Height());
    }
};

bool InkInColumns(const QImage& image, int from, int count = 1) {
    for (int x = from; x < from + count; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) > 128) return true;
    return false;
}

int InkBelow(const QImage& image, int fromRow) {
    int ink = 0;
    for (int y = fromRow; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) > 128;
    return ink;
}

TEST(Label, AmpersandMarksTheMnemonicAndDoubledShowsItself) {
    Window w;
    // Rows above the baseline, at ascent plus one, must match between the two labels; an underline
    // can only add ink from this row down.
    const int baseline = QFontMetrics(w.form.Font().ToQFont()).ascent() + 1;
    struct Case { std::string marked, plain; bool underlined; };
    for (const Case& c : {Case{"&Ax", "Ax", true}, Case{"A&&x", "A&x", false}}) {
        TLabel& marked = w.Add(c.marked, 10, 10);
        TLabel& plain = w.Add(c.plain, 150, 10);
        plain.SetShowAccelChar(false);
        const QImage a = w.Shot(marked), b = w.Shot(plain);
        EXPECT_EQ(marked.Width(), plain.Width()) << c.marked;
        EXPECT_EQ(a.copy(0, 0, a.width(), baseline), b.copy(0, 0, b.width(), baseline)) << c.marked;
        EXPECT_EQ(InkBelow(a, baseline) > InkBelow(b, baseline), c.underlined) << c.marked;
        marked.Hide();
        plain.Hide();
    }
}

TEST(Label, CentredTextWiderThanTheLabelIsCutAtBothEnds) {
    Window w;
    TLabel& wide = w.Add("MMMMMMMMMMMM", 10, 10);
    TLabel& narrow = w.Add("MMMMMMMMMMMM", 10, 35);
    narrow.SetAutoSize(false);
    narrow.SetAlignment(taCenter);
    narrow.SetWidth(wide.Width() / 2);
    const QImage full = w.Shot(wide), cut = w.Shot(narrow);
    // Centred text sits half the difference in from each side; for a full width of 120 the narrow
    // label is 60 wide and shows columns 30 to 89.
    const int offset = (wide.Width() - narrow.Width()) / 2;
    EXPECT_EQ(cut, full.copy(offset, 0, narrow.Width(), narrow.Height()));
    // Ink in both the first and last three columns shows the text is cut on both sides.
    EXPECT_TRUE(InkInColumns(cut, 0, 3));
    EXPECT_TRUE(InkInColumns(cut, cut.width() - 3, 3));
}

TEST(Label, FixedWidthCutsAtTheRightEdgeAndAutoSizeKeepsTheLeftEdge) {
    Window w;
    TLabel& fixed = w.Add("short", 10, 10);
    fixed.SetAutoSize(false);
    fixed.SetWidth(40);
    fixed.SetCaption("a much longer text than forty pixels");
    EXPECT_EQ(fixed.Width(), 40);
    // Ink in columns 37 to 39 of the 40-pixel label shows the text runs to the right edge and is
    // cut there.
    EXPECT_TRUE(InkInColumns(w.Shot(fixed), 37, 3));

    TLabel& sized = w.Add("ab", 30, 35);
    const int before = sized.Width();
    sized.SetCaption("abcdef");
    const QFontMetrics metrics(sized.Font().ToQFont());
    EXPECT_EQ(sized.Left(), 30);
    EXPECT_GT(sized.Width(), before);
    EXPECT_EQ(sized.Width(), metrics.horizontalAdvance("abcdef"));
    EXPECT_EQ(sized.Height(), metrics.height());
}

TEST(Label, OpaqueFillsWithItsColourAndTransparentLetsTheFormShow) {
    Window w;
    TLabel& label = w.Add("x", 10, 10);
    label.SetColor(clRed);
    // The top-right pixel is read as background, away from the single letter's ink.
    EXPECT_EQ(ColorFromRgb(w.Shot(label).pixel(label.Width() - 1, 0)), clRed);
    label.SetTransparent(true);
    EXPECT_EQ(ColorFromRgb(w.Shot(label).pixel(label.Width() - 1, 0)), clBlack);
}

}  // namespace
