// Work deferred until a window has been painted: after its first expose, once, through the
// dispatch point.
#include "first_paint.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWindow>
#include <memory>
#include <stdexcept>
#include <vector>

#include "form.h"
#include "recording_presenter.h"

namespace {

using namespace vcl;

// What the window looked like each time the action ran.
struct Runs {
    // One entry per run: whether the window was exposed at that moment.
    std::vector<bool> exposed;
    std::function<void()> For(TForm& form) {
        // The form is captured by reference, so it must outlive any run of the action.
        return [this, &form] { exposed.push_back(form.Window()->windowHandle()->isExposed()); };
    }
};

TEST(FirstPaint, RunsOnceAfterTheShownWindowIsExposedNotBefore) {
    TForm form(nullptr);
    form.SetBounds(10, 10, 200, 100);
    Runs runs;
    form.Show();
    // Registered after Show, yet not run inside the call, because the first expose has not been
    // handled yet.
    AfterFirstPaint(form, runs.For(form));
    EXPECT_TRUE(runs.exposed.empty()) << "ran at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runs.exposed.empty(); }));
    EXPECT_EQ(runs.exposed, std::vector<bool>{true});
    // Exposed again: nothing more.
    form.Hide();
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
    // Flushes events posted after the second expose, so a repeated run would have been recorded.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs.exposed.size(), 1u);
}

TEST(FirstPaint, AFormNotYetShownWaitsUntilItIs) {
    TForm form(nullptr);
    form.SetBounds(10, 10, 200, 100);
    Runs runs;
    // Before Show there is no expose, and processing events proves nothing runs early.
    AfterFirstPaint(form, runs.For(form));
    QCoreApplication::processEvents();
    EXPECT_TRUE(runs.exposed.empty());
    form.Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runs.exposed.empty(); }));
    EXPECT_EQ(runs.exposed, std::vector<bool>{true});
}

TEST(FirstPaint, AWindowAlreadyPaintedRunsItInTheNextRound) {
    TForm form(nullptr);
    form.SetBounds(10, 10, 200, 100);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Window()));
    Runs runs;
    // Even on a window that is already exposed, the action waits for the event loop rather than
    // running at once.
    AfterFirstPaint(form, runs.For(form));
    EXPECT_TRUE(runs.exposed.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runs.exposed.empty(); }));
    EXPECT_EQ(runs.exposed, std::vector<bool>{true});
}

TEST(FirstPaint, AFormGoneBeforeItsPaintTakesTheActionAlong) {
    bool ran = false;
    {
        // The form is destroyed before the event loop runs, so its pending action must go with it
        // and never fire.
        auto form = std::make_unique<TForm>(nullptr);
        form->Show();
        AfterFirstPaint(*form, [&ran] { ran = true; });
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST(FirstPaint, AnErrorOfTheActionGoesToTheErrorBox) {
    vcltest::RecordingPresenter dialogs;
    TForm form(nullptr);
    form.Show();
    // The thrown text reaches the error box with a full stop added.
    AfterFirstPaint(form, [] { throw std::runtime_error("late failure"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.Requests.empty(); }));
    EXPECT_EQ(dialogs.Requests[0].Text, "late failure.");
}

}  // namespace
