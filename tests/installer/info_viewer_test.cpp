// The info viewer as the main window's INFO button shows it.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "memo.h"
#include "three_windows_fixture.h"

namespace {

using installertest::Windows;

// The viewer shows the file's text as it stood when the windows were built; rewriting it before
// INFO is clicked changes nothing.
TEST(Viewer, ChangingTheFileAfterStartChangesNothing) {
    Windows w(std::make_pair(std::string("zandri.nfo"), std::string("first")));
    w.dir.Write("zandri.nfo", "second");
    w.form1->ccGraphicButton2Click(w.form1->ccGraphicButton2);
    EXPECT_TRUE(w.form2->Visible());
    EXPECT_EQ(w.form2->Memo1->Text(), "first");
}

TEST(Viewer, TypedTextSurvivesHideAndShow) {
    Windows w(std::make_pair(std::string("zandri.nfo"), std::string("line")));
    w.form1->ccGraphicButton2Click(w.form1->ccGraphicButton2);
    // Waits until the window is exposed so the typed keys reach the editor.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form2->Window()));
    QPlainTextEdit* editor = w.form2->Memo1->Editor();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, " typed");
    w.form2->ccGraphicButton1Click(w.form2->ccGraphicButton1);
    EXPECT_FALSE(w.form2->Visible());
    // The second INFO click shows the text typed before hiding, so showing again does not reload
    // the file.
    w.form1->ccGraphicButton2Click(w.form1->ccGraphicButton2);
    EXPECT_TRUE(w.form2->Visible());
    EXPECT_EQ(w.form2->Memo1->Text(), "line typed");
}

TEST(Viewer, TheTextBoxHasTheFocusWheneverTheViewerIsShown) {
    Windows w(std::make_pair(std::string("zandri.nfo"), std::string("line")));
    w.form1->Show();
    // The second pass checks that focus returns to the editor after a hide and reshow, not only on
    // the first show.
    for (int shown = 1; shown <= 2; ++shown) {
        SCOPED_TRACE("shown " + std::to_string(shown) + " times");
        w.form1->ccGraphicButton2Click(w.form1->ccGraphicButton2);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.form2->Window()));
        EXPECT_EQ(QApplication::focusWidget(), w.form2->Memo1->Editor());
        QTest::keyClicks(QApplication::focusWidget(), "!");
        w.form2->ccGraphicButton1Click(w.form2->ccGraphicButton1);
        w.form1->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.form1->Window()));
    }
    // Each "!" lands at the cursor position at the moment the viewer is shown, which here is the
    // start of the text, giving "!!line".
    EXPECT_EQ(w.form2->Memo1->Text(), "!!line") << "text typed at once is not lost";
}

// Closing the window itself hides the viewer without a beep and leaves its OK at the resting frame
// 2.
TEST(Viewer, CloseBoxHidesWithoutBeepOrFrame) {
    Windows w;
    w.form1->ccGraphicButton2Click(w.form1->ccGraphicButton2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form2->Window()));
    const int beeps = w.Beeps();
    w.form2->Window()->close();
    EXPECT_FALSE(w.form2->Visible());
    EXPECT_EQ(w.Beeps(), beeps);
    EXPECT_EQ(w.form2->ccGraphicButton1->CurrentButton(), 2);
}

}  // namespace
