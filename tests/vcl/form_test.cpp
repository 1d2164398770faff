/*
 * Tests TForm window behaviour on Qt. Closing the main form posts a quit request instead of hiding
 * the window, while other forms hide. Border styles set the window flags and fix or free the size
 * while keeping the size given last. Auto-scroll shows scroll bars once the window is smaller than
 * its controls.
 */
#include "application.h"
#include "form.h"
#include "label.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace vcl;

TEST(Form, ClosingTheMainFormPostsTheQuitRequestAndKeepsTheWindowOpen) {
    TApplication app;
    TForm& main = app.Make<TForm>();
    TForm& other = app.Make<TForm>();
    // The main form is global, so it is reset at the end and later tests see no destroyed form.
    SetMainForm(&main);
    main.Show();
    other.Show();
    other.Window()->close();  // the close box
    EXPECT_FALSE(other.Visible());
    EXPECT_FALSE(other.Window()->isVisible());
    main.Window()->close();
    // The main window stays open. The quit takes effect only when ProcessMessages handles the
    // posted request.
    EXPECT_TRUE(main.Window()->isVisible());
    EXPECT_FALSE(app.Terminated());
    app.ProcessMessages();
    EXPECT_TRUE(app.Terminated());
    EXPECT_TRUE(main.Window()->isVisible());
    SetMainForm(nullptr);
}

TEST(Form, FixedToolWindowHasNoSizingAndNoMinimiseOrMaximise) {
    TForm form(nullptr);
    form.SetBorderStyle(bsToolWindow);
    // A fixed tool window pins both its minimum and maximum size to the client size.
    form.SetClientSize(401, 349);
    const Qt::WindowFlags flags = form.Window()->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.Window()->minimumSize(), QSize(401, 349));
    EXPECT_EQ(form.Window()->maximumSize(), QSize(401, 349));
    EXPECT_EQ(form.ClientWidth(), 401);
}

TEST(Form, ABorderStyleChangeKeepsTheSizeGivenLast) {
    TForm form(nullptr);
    form.SetClientSize(401, 349);
    // The style change keeps the client size 401 x 349 given before it.
    form.SetBorderStyle(bsToolWindow);
    EXPECT_EQ(form.ClientWidth(), 401);
    EXPECT_EQ(form.ClientHeight(), 349);
    form.SetBounds(304, 301, 527, 271);
    // A sizeable tool window keeps the outer width and left of SetBounds. Its client area is 8
    // pixels narrower: 527 - 8 = 519.
    form.SetBorderStyle(bsSizeToolWin);
    EXPECT_EQ(form.Width(), 527);
    EXPECT_EQ(form.ClientWidth(), 527 - 8);
    EXPECT_EQ(form.Left(), 304);
}

TEST(Form, ScrollBarsAppearWhenTheWindowIsSmallerThanItsControls) {
    TForm form(nullptr);
    form.SetBorderStyle(bsSizeToolWin);
    form.SetAutoScroll(true);
    form.SetBounds(30, 40, 300, 200);
    TLabel& far = form.Make<TLabel>();
    far.SetAutoSize(false);
    // The label spans 250 to 290 and 150 to 170, inside 300 x 200, so at first there is no scroll
    // bar. After the resize to 120 x 80 it lies beyond the client area both ways, yet its bounds
    // stay unchanged.
    far.SetBounds(250, 150, 40, 20);
    far.SetParent(&form);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
    auto* scroll = form.Window()->findChild<QScrollArea*>();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    form.Window()->resize(120, 80);
    QCoreApplication::processEvents();  // the resize is laid out by a posted event
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_EQ(far.BoundsRect(), Rect(250, 150, 290, 170));
    EXPECT_EQ(far.Widget()->geometry(), QRect(250, 150, 40, 20));
}

}  // namespace
