// The write rules of the button's properties: the size each write leaves and which writes ask
// for a repaint.
#include "gbutton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using gbutton::TccGraphicButton;

// Only the size matters to the write rules; the content stays unset.
vcl::TBitmap Picture(int width, int height) { return vcl::TBitmap(width, height); }

// One write and the state expected right after it; repaints true means exactly one repaint request
// during this write, false none.
struct Step {
    std::function<void(TccGraphicButton&)> write;
    int width;
    int height;
    int frames;
    int current;
    bool repaints;
};

// All steps run in order on one fresh button, so each expectation includes the effects of the
// steps before it.
struct Case {
    std::string name;
    std::vector<Step> steps;
};

// Makes gtest print the case's name when it shows a parameter.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The bitmap is destroyed on return, so this depends on the button copying it, as
// CopyTheCallersBitmap checks.
void SetPicture(TccGraphicButton& b, int width, int height) {
    const vcl::TBitmap p = Picture(width, height);
    b.SetButtonPicture(&p);
}

// Width is the picture's width divided by the frame count, remainder dropped: 402 / 3 = 134, 100 /
// 3 = 33, 402 / 2 = 201. A quotient of 0, as in 2 / 3, falls back to 30, and an empty picture
// gives 30 by 30. Frame counts below 1 or equal to the present one, and current frames outside 1
// to the count or equal to the present one, change nothing and ask no repaint. Lowering the count
// keeps the current frame even past the new count.
std::vector<Case> Cases() {
    return {
        {"StripAfterThreeFrames",
         {{[](auto& b) { b.SetNumberOfButtons(3); }, 0, 30, 3, 1, true},
          {[](auto& b) { SetPicture(b, 402, 21); }, 134, 21, 3, 1, true}}},
        {"StripWithOneFrameThenThree",
         {{[](auto& b) { SetPicture(b, 402, 21); }, 402, 21, 1, 1, true},
          {[](auto& b) { b.SetNumberOfButtons(3); }, 134, 21, 3, 1, true}}},
        {"RemainderDropped",
         {{[](auto& b) { b.SetNumberOfButtons(3); }, 0, 30, 3, 1, true},
          {[](auto& b) { SetPicture(b, 100, 21); }, 33, 21, 3, 1, true}}},
        {"NarrowerThanFramesFallsBackTo30",
         {{[](auto& b) { b.SetNumberOfButtons(3); }, 0, 30, 3, 1, true},
          {[](auto& b) { SetPicture(b, 2, 12); }, 30, 12, 3, 1, true}}},
        {"EmptyPictureGives30By30",
         {{[](auto& b) { SetPicture(b, 402, 21); }, 402, 21, 1, 1, true},
          {[](auto& b) { b.SetButtonPicture(nullptr); }, 30, 30, 1, 1, true}}},
        {"SamePictureIsWrittenAgain",
         {{[](auto& b) { SetPicture(b, 402, 21); }, 402, 21, 1, 1, true},
          {[](auto& b) { b.SetBounds(0, 0, 50, 50); }, 50, 50, 1, 1, false},
          {[](auto& b) { b.SetButtonPicture(b.ButtonPicture()); }, 402, 21, 1, 1, true}}},
        {"FrameCountZeroNegativeOrPresentIgnored",
         {{[](auto& b) { SetPicture(b, 402, 21); }, 402, 21, 1, 1, true},
          {[](auto& b) { b.SetBounds(0, 0, 50, 21); }, 50, 21, 1, 1, false},
          {[](auto& b) { b.SetNumberOfButtons(0); }, 50, 21, 1, 1, false},
          {[](auto& b) { b.SetNumberOfButtons(-3); }, 50, 21, 1, 1, false},
          {[](auto& b) { b.SetNumberOfButtons(1); }, 50, 21, 1, 1, false}}},
        {"FrameOutsideRangeOrPresentIgnored",
         {{[](auto& b) { b.SetNumberOfButtons(3); }, 0, 30, 3, 1, true},
          {[](auto& b) { b.SetCurrentButton(0); }, 0, 30, 3, 1, false},
          {[](auto& b) { b.SetCurrentButton(-1); }, 0, 30, 3, 1, false},
          {[](auto& b) { b.SetCurrentButton(4); }, 0, 30, 3, 1, false},
          {[](auto& b) { b.SetCurrentButton(1); }, 0, 30, 3, 1, false},
          {[](auto& b) { b.SetCurrentButton(3); }, 0, 30, 3, 3, true},
          {[](auto& b) { b.SetCurrentButton(2); }, 0, 30, 3, 2, true},
          {[](auto& b) { b.SetCurrentButton(2); }, 0, 30, 3, 2, false}}},
        {"FrameKeptWhenFrameCountLowered",
         {{[](auto& b) { SetPicture(b, 402, 21); }, 402, 21, 1, 1, true},
          {[](auto& b) { b.SetNumberOfButtons(3); }, 134, 21, 3, 1, true},
          {[](auto& b) { b.SetCurrentButton(3); }, 134, 21, 3, 3, true},
          {[](auto& b) { b.SetNumberOfButtons(2); }, 201, 21, 2, 3, true},
          {[](auto& b) { b.SetCurrentButton(3); }, 201, 21, 2, 3, false}}},
        {"MaskAndPaletteKeepTheSize",
         {{[](auto& b) { SetPicture(b, 402, 21); }, 402, 21, 1, 1, true},
          {[](auto& b) { const auto m = Picture(900, 90); b.SetButtonMask(&m); }, 402, 21, 1, 1, true},
          {[](auto& b) { const auto m = Picture(900, 90); b.SetButtonMask(&m); }, 402, 21, 1, 1, true},
          {[](auto& b) { const auto p = Picture(7, 7); b.SetPaletteBitmap(&p); }, 402, 21, 1, 1, true},
          {[](auto& b) { b.SetPaletteBitmap(nullptr); }, 402, 21, 1, 1, true}}},
        {"TransparentOnlyOnChange",
         {{[](auto& b) { b.SetTransparent(false); }, 30, 30, 1, 1, false},
          {[](auto& b) { b.SetTransparent(true); }, 30, 30, 1, 1, true},
          {[](auto& b) { b.SetTransparent(true); }, 30, 30, 1, 1, false},
          {[](auto& b) { b.SetTransparent(false); }, 30, 30, 1, 1, true}}},
    };
}

class WriteRules : public testing::TestWithParam<Case> {};

TEST_P(WriteRules, LeaveTheSizeFramesAndRepaintsListed) {
    TccGraphicButton button(nullptr);
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        // Taken before the write, because construction already counts one request and earlier
        // steps add theirs.
        const int before = button.RepaintRequests();
        step.write(button);
        EXPECT_EQ(button.Width(), step.width);
        EXPECT_EQ(button.Height(), step.height);
        EXPECT_EQ(button.NumberOfButtons(), step.frames);
        EXPECT_EQ(button.CurrentButton(), step.current);
        // Exactly one request, so a write that asks twice fails too.
        EXPECT_EQ(button.RepaintRequests() - before, step.repaints ? 1 : 0);
    }
}

// The case names become the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Button, WriteRules, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(Construction, Is30By30WithOneOpaqueFrameAndThreeEmptyBitmaps) {
    TccGraphicButton button(nullptr);
    EXPECT_EQ(button.Width(), 30);
    EXPECT_EQ(button.Height(), 30);
    EXPECT_EQ(button.NumberOfButtons(), 1);
    EXPECT_EQ(button.CurrentButton(), 1);
    EXPECT_FALSE(button.Transparent());
    EXPECT_TRUE(button.ButtonPicture()->Empty());
    EXPECT_TRUE(button.ButtonMask()->Empty());
    EXPECT_TRUE(button.PaletteBitmap()->Empty());
    // The three bitmaps are distinct objects even while all are empty.
    EXPECT_NE(button.ButtonPicture(), button.ButtonMask());
    EXPECT_NE(button.ButtonMask(), button.PaletteBitmap());
    // The constructor itself asks for one repaint, which is why WriteRules compares differences.
    EXPECT_EQ(button.RepaintRequests(), 1);
}

TEST(PictureWrites, CopyTheCallersBitmap) {
    TccGraphicButton button(nullptr);
    vcl::TBitmap mine = Picture(402, 21);
    button.SetButtonPicture(&mine);
    button.SetButtonMask(&mine);
    button.SetPaletteBitmap(&mine);
    // Resizing the caller's bitmap afterwards must leave all three held bitmaps 402 wide.
    mine.SetSize(5, 5);
    EXPECT_EQ(button.ButtonPicture()->Width(), 402);
    EXPECT_EQ(button.ButtonMask()->Width(), 402);
    EXPECT_EQ(button.PaletteBitmap()->Width(), 402);
    EXPECT_NE(button.ButtonPicture(), &mine);
}

}  // namespace
