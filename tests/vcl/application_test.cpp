/*
 * Tests the application object and the Dispatch wrapper that catches exceptions thrown by queued
 * calls. It covers titles taken from a program path, the full stop added to error-box text, a
 * message loop that carries on after handler exceptions, and a quit request that takes effect only
 * once the queue is processed. Each fixture test builds one TApplication and a RecordingPresenter.
 * The presenter captures every error box requested while it lives, so tests check its icon,
 * caption, text and buttons instead of showing a dialog.
 */
#include "application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaObject>
#include <string>
#include <vector>

#include "dispatch.h"
#include "errorbox.h"
#include "exceptions.h"
#include "io_error_codes.h"
#include "recording_presenter.h"

namespace {

// Queues a call behind the messages already waiting.
void Post(std::function<void()> f) {
    // Wrapping the call in vcl::Dispatch routes any exception it throws to the error box. The
    // queued connection delays the call until the event loop, here app.Run, takes it.
    QMetaObject::invokeMethod(
        qApp, [f = std::move(f)] { vcl::Dispatch(f); }, Qt::QueuedConnection);
}

// The cases show the rule: the name after the last slash is cut at its first dot. Its first
// character stays as it is and the rest are lowered, non-ASCII letters included, so "setup" keeps
// its lower-case s and "/x/.hidden" cuts to nothing.
TEST(Title, ProgramFileNameRule) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {{"/opt/rel/Setup", "Setup"}, {"/opt/rel/SETUP.EXE", "Setup"},
                 {"setup.tar.gz", "setup"},   {"/a.b/ZANDRI_Inst", "Zandri_inst"},
                 {"/x/.hidden", ""},          {"/x/ÄRGER.bin", "Ärger"}};
    for (const auto& c : cases) EXPECT_EQ(vcl::TitleFromPath(c.path), c.title) << c.path;
}

// Empty text stays empty, and text ending in '.', '-' or ',' is kept as it is. Anything else gets
// a full stop, even after '?' or '/'.
TEST(ErrorBox, FullStopRule) {
    const struct {
        const char* message;
        const char* text;
    } cases[] = {{"", ""},
                 {"File not found", "File not found."},
                 {"Done.", "Done."},
                 {"Why?", "Why?."},
                 {"I/O error 21", "I/O error 21."},
                 {"ends in -", "ends in -"},
                 {"comma,", "comma,"},
                 {"slash/", "slash/."},
                 {"größe ü", "größe ü."}};
    for (const auto& c : cases) EXPECT_EQ(vcl::ErrorBoxText(c.message), c.text) << c.message;
}

class AppTest : public ::testing::Test {
protected:
    vcl::TApplication app;
    vcltest::RecordingPresenter boxes;
};

TEST_F(AppTest, TitleComesFromTheRunningProgram) {
    EXPECT_EQ(app.Title, "vcl_tests");
    EXPECT_EQ(vcl::Application, &app);
}

// The first throw comes before "after the raise", so that entry must never be recorded. Both
// exception kinds yield a box, and the loop still runs the third call, whose Terminate ends Run.
TEST_F(AppTest, ExceptionInAHandlerReachesTheErrorBoxAndTheLoopGoesOn) {
    std::vector<std::string> ran;
    Post([&] {
        ran.push_back("first");
        throw vcl::EInOutError(vcl::kFileNotFound);
        ran.push_back("after the raise");
    });
    Post([&] {
        ran.push_back("second");
        throw std::runtime_error("plain failure");
    });
    Post([&] {
        ran.push_back("third");
        app.Terminate();
    });
    app.Run();

    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    ASSERT_EQ(boxes.Requests.size(), 2u);
    const auto& box = boxes.Requests[0];
    EXPECT_EQ(box.Icon, vcl::TDialogIcon::Stop);
    EXPECT_EQ(box.Caption, app.Title);
    EXPECT_EQ(box.Text, "File not found.");
    EXPECT_EQ(box.Buttons, unsigned{vcl::mbOK});
    // A std::runtime_error reaches the box through its message, which also gets the full stop.
    EXPECT_EQ(boxes.Requests[1].Text, "plain failure.");
    EXPECT_TRUE(app.Terminated());
}

// Terminate inside a handler only queues the quit. ProcessMessages then runs the call posted after
// it and takes the quit, setting Terminated, yet control returns to the handler, and Run leaves
// only after that.
TEST_F(AppTest, ProcessMessagesTakesTheQuitRequestWithoutEndingTheHandler) {
    std::vector<std::string> ran;
    Post([&] {
        app.Terminate();
        Post([&] { ran.push_back("queued behind the quit"); });
        app.ProcessMessages();
        ran.push_back(app.Terminated() ? "handler goes on, terminated" : "handler goes on");
    });
    app.Run();  // ends once the handler returns to it
    EXPECT_EQ(ran, (std::vector<std::string>{"queued behind the quit", "handler goes on, terminated"}));
}

// Terminate alone leaves Terminated false until a pass over the queue takes the request.
TEST_F(AppTest, QuitRequestIsTakenOnlyFromTheQueue) {
    app.Terminate();
    EXPECT_FALSE(app.Terminated());
    app.ProcessMessages();
    EXPECT_TRUE(app.Terminated());
    app.Run();  // already ending: returns at once
}

// With no TApplication, Dispatch still shows the box, captioned with the program's name.
TEST(Dispatch, WithoutApplicationStillShowsTheBox) {
    vcltest::RecordingPresenter boxes;
    ASSERT_EQ(vcl::Application, nullptr);
    vcl::Dispatch([] { throw vcl::Exception("Cannot open file zandri.nfo"); });
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].Text, "Cannot open file zandri.nfo.");
    EXPECT_EQ(boxes.Requests[0].Caption, "vcl_tests");
}

}  // namespace
