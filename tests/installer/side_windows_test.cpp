// When the info viewer and the About window are made at start.
#include "side_windows.h"

#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

#include "dialogs.h"
#include "gbutton_class.h"
#include "memo.h"
#include "rararc_class.h"
#include "recording_presenter.h"
#include "temp_dir.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

namespace {

// A start directory, and the windows' globals cleared after each test.
struct StartPlace {
    // Registers the button and archive classes so the windows can be created, and moves the
    // process into the temporary directory so that zandri.nfo is looked up there.
    StartPlace() {
        gbutton::RegisterClasses();
        rararc::RegisterClasses();
        std::filesystem::current_path(dir.Path());
    }
    // Clears the global window pointers so that the next StartPlace, in the same test or a later
    // one, begins with no windows recorded.
    ~StartPlace() {
        Form1 = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
    }
    vcltest::TempDir dir;
    vcltest::RecordingPresenter dialogs;
};

// Each block has its own start directory. When zandri.nfo is present, no viewer is made and no box
// is shown. When it is absent, the viewer is made under the owner and the box is shown.
TEST(SideWindows, TheViewerIsMadeBeforeTheMainWindowOnlyWhenItsBoxIsDue) {
    {
        StartPlace start;
        start.dir.Write("zandri.nfo", "text");
        vcl::TComponent owner;
        MakeViewerIfItsBoxIsDue(owner);
        EXPECT_EQ(owner.ComponentCount(), 0);
        EXPECT_TRUE(start.dialogs.Requests.empty());
    }
    {
        StartPlace start;
        vcl::TComponent owner;
        MakeViewerIfItsBoxIsDue(owner);
        ASSERT_EQ(owner.ComponentCount(), 1);
        EXPECT_EQ(owner.Components(0), Form2);
        ASSERT_EQ(start.dialogs.Requests.size(), 1u);
        EXPECT_EQ(start.dialogs.Requests[0].Text, "Cannot open file zandri.nfo.");
    }
}

TEST(SideWindows, AskingMakesTheMissingOnesOnceInTheirOrder) {
    StartPlace start;
    start.dir.Write("zandri.nfo", "text");
    vcl::TComponent owner;
    // The second call makes nothing new. There are still two windows, the viewer first and then
    // the About window, and the viewer holds the file's text.
    MakeSideWindows(&owner);
    MakeSideWindows(&owner);
    ASSERT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(owner.Components(0), Form2);
    EXPECT_EQ(owner.Components(1), Form3);
    EXPECT_EQ(Form2->Memo1->Text(), "text");
}

TEST(SideWindows, TheyFollowTheMainWindowsFirstPaint) {
    StartPlace start;
    start.dir.Write("zandri.nfo", "text");
    vcl::TComponent owner;
    TForm1& main = owner.Make<TForm1>();
    main.Show();
    // Right after the call, only the main window is owned. The two side windows arrive later, and
    // qWaitFor polls until three components exist.
    MakeSideWindowsAfterFirstPaint(main, owner);
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&owner] { return owner.ComponentCount() == 3; }));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main.Window()));
    EXPECT_NE(Form2, nullptr);
    EXPECT_NE(Form3, nullptr);
}

}  // namespace
