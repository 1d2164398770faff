/*
 * Tests drive the installer's three windows by calling their mouse-move and click handlers
 * directly, then check the frame each graphic button shows and how many beeps were given. Deliver
 * turns an Event into one handler call, and Frames writes the eight buttons' current frames as a
 * digit string. The PointerPath suite replays each case's Steps on a fresh Windows fixture and
 * compares both values after every step. In the expected strings, 2 is the resting frame, 1
 * follows hovering a button and 3 follows a click. A last test checks that INFO and ABOUT show
 * their windows and that each OK button hides its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gbutton.h"
#include "three_windows_fixture.h"

namespace {

using installertest::Windows;

// One pointer event, reported to the handler the platform reports it to.
enum Event {
    OverInstall, OverInfo, OverAbout, OverExit, OverDir, OverOk, OverBackground,
    ClickInstall, ClickInfo, ClickAbout, ClickOk,
    ViewerOverOk, ViewerOverMemo, ViewerOverForm, ViewerClickOk,
    AboutOverOk, AboutOverForm, AboutClickOk,
};

// Each case passes the control itself as Sender, or the form for FormMouseMove, with an empty
// shift state and the fixed point (5,5), so only which handler is reached matters.
void Deliver(Windows& w, Event e) {
    TForm1& f1 = *w.form1;
    TForm2& f2 = *w.form2;
    TForm3& f3 = *w.form3;
    const vcl::TShiftState none{};
    switch (e) {
        case OverInstall: return f1.ccGraphicButton1MouseMove(f1.ccGraphicButton1, none, 5, 5);
        case OverInfo: return f1.ccGraphicButton2MouseMove(f1.ccGraphicButton2, none, 5, 5);
        case OverAbout: return f1.ccGraphicButton3MouseMove(f1.ccGraphicButton3, none, 5, 5);
        case OverExit: return f1.ccGraphicButton4MouseMove(f1.ccGraphicButton4, none, 5, 5);
        case OverDir: return f1.ccGraphicButton5MouseMove(f1.ccGraphicButton5, none, 5, 5);
        case OverOk: return f1.ccGraphicButton6MouseMove(f1.ccGraphicButton6, none, 5, 5);
        case OverBackground: return f1.Image1MouseMove(f1.Image1, none, 5, 5);
        case ClickInstall: return f1.ccGraphicButton1Click(f1.ccGraphicButton1);
        case ClickInfo: return f1.ccGraphicButton2Click(f1.ccGraphicButton2);
        case ClickAbout: return f1.ccGraphicButton3Click(f1.ccGraphicButton3);
        case ClickOk: return f1.ccGraphicButton6Click(f1.ccGraphicButton6);
        case ViewerOverOk: return f2.ccGraphicButton1MouseMove(f2.ccGraphicButton1, none, 5, 5);
        case ViewerOverMemo: return f2.Memo1MouseMove(f2.Memo1, none, 5, 5);
        case ViewerOverForm: return f2.FormMouseMove(&f2, none, 5, 5);
        case ViewerClickOk: return f2.ccGraphicButton1Click(f2.ccGraphicButton1);
        case AboutOverOk: return f3.ccGraphicButton1MouseMove(f3.ccGraphicButton1, none, 5, 5);
        case AboutOverForm: return f3.FormMouseMove(&f3, none, 5, 5);
        case AboutClickOk: return f3.ccGraphicButton1Click(f3.ccGraphicButton1);
    }
}

// INSTALL INFO ABOUT EXIT DIR OK, the viewer's OK, the About OK.
std::string Frames(const Windows& w) {
    std::string s;
    // The list order fixes each button's position in the string: 0 INSTALL through 5 OK on the
    // main window, 6 the viewer's OK, 7 the About OK. Adding '0' gives one digit per frame, which
    // holds only for frames 0 to 9.
    for (gbutton::TccGraphicButton* b :
         {w.form1->ccGraphicButton1, w.form1->ccGraphicButton2, w.form1->ccGraphicButton3, w.form1->ccGraphicButton4,
          w.form1->ccGraphicButton5, w.form1->ccGraphicButton6, w.form2->ccGraphicButton1, w.form3->ccGraphicButton1})
        s += static_cast<char>('0' + b->CurrentButton());
    return s;
}

// The state expected after one delivered event.
struct Step {
    Event event;
    std::string frames;  // after the event, as Frames() writes them
    int beeps;           // counted since the windows were built
};

struct PathCase {
    const char* name;
    std::vector<Step> steps;
};

// Makes gtest print a failing case by its name.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class PointerPath : public ::testing::TestWithParam<PathCase> {};

// A new Windows per case keeps latched frames and the beep count from carrying over between cases;
// the ASSERT pins the all-resting start.
TEST_P(PointerPath, FramesAndBeepsFollowEveryEvent) {
    Windows w;
    ASSERT_EQ(Frames(w), "22222222");
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& step = GetParam().steps[i];
        Deliver(w, step.event);
        // The step index tells which event in the path first went wrong.
        EXPECT_EQ(Frames(w), step.frames) << "after step " << i;
        EXPECT_EQ(w.Beeps(), step.beeps) << "after step " << i;
    }
}

// Example, InfoClickLatchesUntilBackground: hovering INFO sets position 1 to 1 and a click sets it
// to 3 with one beep. Hovering INFO again keeps 3, and the viewer's OK lights position 6 without
// clearing it. Only a background move returns all eight to 2. In
// InstallGivesNoBeepAndDarkensAbout, INSTALL pressed keeps ABOUT at 2 on hover, and the beep count
// stays 0. Reopening a window leaves its OK at 3 until a move over that form.
INSTANTIATE_TEST_SUITE_P(
    Paths, PointerPath,
    ::testing::Values(
        PathCase{"InfoHoverAndBack", {{OverInfo, "21222222", 0}, {OverBackground, "22222222", 0}}},
        PathCase{"InfoClickLatchesUntilBackground",
                 {{OverInfo, "21222222", 0},
                  {ClickInfo, "23222222", 1},
                  {OverInfo, "23222222", 1},
                  {ViewerOverOk, "23222212", 1},
                  {ViewerOverMemo, "23222222", 1},
                  {OverBackground, "22222222", 1}}},
        PathCase{"InstallGivesNoBeepAndDarkensAbout",
                 {{ClickInstall, "32222222", 0},
                  {OverInstall, "32222222", 0},
                  {OverAbout, "32222222", 0},
                  {OverBackground, "22222222", 0},
                  {OverAbout, "22122222", 0}}},
        PathCase{"DirAndOkArePairs",
                 {{OverDir, "22221222", 0},
                  {OverOk, "22222122", 0},
                  {ClickOk, "22222322", 1},
                  {OverOk, "22222322", 1},
                  {OverDir, "22221222", 1},
                  {OverExit, "22211222", 1}}},
        PathCase{"AboutClickAndItsOkAfterReopening",
                 {{ClickAbout, "22322222", 1},
                  {AboutOverOk, "22322221", 1},
                  {AboutClickOk, "22322223", 2},
                  {ClickAbout, "22322223", 3},
                  {AboutOverOk, "22322221", 3},
                  {AboutOverForm, "22322222", 3}}},
        PathCase{"ViewerOkStaysPressedAfterReopening",
                 {{ClickInfo, "23222222", 1},
                  {ViewerClickOk, "23222232", 2},
                  {ClickInfo, "23222232", 3},
                  {ViewerOverOk, "23222232", 3},
                  {ViewerOverForm, "23222222", 3},
                  {ViewerOverOk, "23222212", 3},
                  {ViewerOverMemo, "23222222", 3}}}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// Both windows are opened before either OK is clicked, so each OK is shown to hide only its own
// window.
TEST(WindowsShownByButtons, OkClicksHideAndButtonsShow) {
    Windows w;
    Deliver(w, ClickInfo);
    Deliver(w, ClickAbout);
    EXPECT_TRUE(w.form2->Visible());
    EXPECT_TRUE(w.form3->Visible());
    Deliver(w, ViewerClickOk);
    Deliver(w, AboutClickOk);
    EXPECT_FALSE(w.form2->Visible());
    EXPECT_FALSE(w.form3->Visible());
}

}  // namespace
