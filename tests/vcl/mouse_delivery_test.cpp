/*
 * Tests which control receives mouse events on a form with overlapping controls: the topmost
 * visible, enabled one under the pointer, with windowed controls above windowless ones, capture
 * from press to release, and clicks only for a left release over the pressed control. Scene builds
 * the borderless 240x120 form, logs each handler as "event:name", and drives real mouse input
 * through the form's native window; Take empties the log after each step.
 */
#include "edit.h"
#include "form.h"
#include "graphic_control.h"
#include "image.h"
#include "label.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vcl;

// A window with overlapping controls; every handler writes "event:name" into a log.
struct Scene {
    TForm form{nullptr};
    std::vector<std::string> log;
    TImage* image;
    TLabel* label;
    TGraphicControl* button;
    TGraphicControl* hidden;
    TGraphicControl* disabled;
    TEdit* edit;
    TGraphicControl* overEdit;

    template <class T>
    T& Add(const std::string& name, int l, int t, int w, int h, bool handlers) {
        T& c = form.Make<T>();
        c.Name = name;
        c.SetBounds(l, t, w, h);
        c.SetParent(&form);
        // Controls added without handlers still take part in hit testing, as the label does.
        if (handlers) Listen(c);
        return c;
    }
    void Listen(TControl& c) {
        const std::string name = c.Name;
        c.OnMouseMove = [this, name](TObject*, TShiftState, int, int) { log.push_back("move:" + name); };
        c.OnMouseDown = [this, name](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("down:" + name); };
        c.OnMouseUp = [this, name](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up:" + name); };
        c.OnClick = [this, name](TObject*) { log.push_back("click:" + name); };
        c.OnDblClick = [this, name](TObject*) { log.push_back("dblclick:" + name); };
    }

    Scene() {
        form.Name = "form";
        form.SetBorderStyle(bsNone);
        form.SetClientSize(240, 120);
        // The form listens too, so points over no control log "move:form".
        Listen(form);
        image = &Add<TImage>("image", 0, 0, 200, 100, true);
        label = &Add<TLabel>("label", 10, 10, 50, 20, false);
        label->SetAutoSize(false);
        // Bounds are set again once auto-size is off so the label covers exactly 10,10 to 60,30.
        label->SetBounds(10, 10, 50, 20);
        button = &Add<TGraphicControl>("button", 70, 10, 40, 20, true);
        hidden = &Add<TGraphicControl>("hidden", 120, 10, 30, 20, true);
        hidden->Hide();
        disabled = &Add<TGraphicControl>("disabled", 160, 10, 30, 20, true);
        disabled->SetEnabled(false);
        edit = &Add<TEdit>("edit", 60, 50, 60, 20, true);
        // Same origin as the edit and added after it, yet the edit gets the moves there.
        overEdit = &Add<TGraphicControl>("overEdit", 60, 50, 20, 20, true);
        form.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
    }
    QWindow* Handle() { return form.Window()->windowHandle(); }
    void Move(int x, int y) { QTest::mouseMove(Handle(), QPoint(x, y)); }
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(Handle(), b, {}, QPoint(x, y)); }
    void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(Handle(), b, {}, QPoint(x, y)); }
    // std::exchange hands back the log and leaves it empty for the next step.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    // The test tool moves the pointer to each press and release; those moves are left out.
    std::vector<std::string> TakeButtons() {
        std::vector<std::string> buttons;
        for (const std::string& e : Take())
            if (e.rfind("move:", 0) != 0) buttons.push_back(e);
        return buttons;
    }
};

using Log = std::vector<std::string>;

TEST(MouseDelivery, AMoveGoesToTheTopmostVisibleEnabledControlOnly) {
    Scene s;
    struct Case { QPoint at; Log expected; };
    const Case cases[] = {
        {{80, 15}, {"move:button"}},
        {{20, 15}, {}},  // the label has no handler and swallows the move
        {{130, 15}, {"move:image"}},  // hidden control: the picture below takes it
        {{170, 15}, {"move:image"}},  // disabled control: likewise
        {{65, 55}, {"move:edit"}},  // windowed controls lie above later windowless ones
        {{220, 110}, {"move:form"}},  // no control there
    };
    // Starts from a point over the image and discards its log so each case sees only its own move.
    s.Move(5, 95);
    s.Take();
    for (const Case& c : cases) {
        s.Move(c.at.x(), c.at.y());
        EXPECT_EQ(s.Take(), c.expected) << c.at.x() << "," << c.at.y();
    }
}

TEST(MouseDelivery, PressOnAWindowlessControlCapturesMovesUntilRelease) {
    Scene s;
    s.Move(80, 15);
    s.Take();
    s.Press(80, 15);
    // Both points lie off the button, one over the image and one over no control, yet the pressed
    // button gets the moves.
    QTest::mouseMove(s.Handle(), QPoint(5, 95));
    QTest::mouseMove(s.Handle(), QPoint(230, 110));
    s.Release(230, 110);
    EXPECT_EQ(s.Take(), (Log{"down:button", "move:button", "move:button", "up:button"}))
        << "released elsewhere: no click";
    // After the release capture has ended, so the image gets the next move.
    s.Move(5, 95);
    EXPECT_EQ(s.Take(), (Log{"move:image"}));
}

TEST(MouseDelivery, ClickOnlyOnLeftReleaseOverThePressedControl) {
    Scene s;
    s.Press(80, 15);
    s.Release(85, 18);
    // The click is logged before the mouse-up.
    EXPECT_EQ(s.TakeButtons(), (Log{"down:button", "click:button", "up:button"}));
    s.Press(80, 15, Qt::RightButton);
    s.Release(85, 18, Qt::RightButton);
    EXPECT_EQ(s.TakeButtons(), (Log{"down:button", "up:button"}));
    s.Press(80, 15);
    s.Release(20, 15);
    EXPECT_EQ(s.TakeButtons(), (Log{"down:button", "up:button"})) << "released over the label: no click";
}

TEST(MouseDelivery, ADoubleClickRaisesOneClick) {
    Scene s;
    QTest::mouseDClick(s.Handle(), Qt::LeftButton, {}, QPoint(80, 15));
    const Log log = s.Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "click:button"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "dblclick:button"), 1);
}

}  // namespace
