// The keyboard on the main window: the directory list has the focus at start, and Tab goes round
// the list, the drive box and the edit box, and nowhere else.
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "directory_list_box.h"
#include "drive_combo_box.h"
#include "edit.h"
#include "main_window_fixture.h"

namespace installertest {
namespace {

TEST_F(MainWindowTest, TheListHasTheFocusAtStartAndTabGoesRoundTheThreeControls) {
    std::filesystem::create_directory(Release() + "/sub");
    auto form = Start();
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->Window()));
    QWidget* list = form->DirectoryListBox1->Widget();
    QWidget* drives = form->DriveComboBox1->Widget();
    QWidget* edit = form->Edit1->Widget();

    ASSERT_EQ(QApplication::focusWidget(), list);
    const int highlighted = form->DirectoryListBox1->ItemIndex();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(form->DirectoryListBox1->ItemIndex(), highlighted + 1)
        << "the arrow keys work before any click";

    const std::vector<std::pair<const char*, QWidget*>> forward = {
        {"drive box", drives}, {"edit box", edit}, {"list", list}, {"drive box", drives}};
    for (const auto& [name, widget] : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), widget) << "Tab to the " << name;
    }
    const std::vector<std::pair<const char*, QWidget*>> backward = {{"list", list}, {"edit box", edit}};
    for (const auto& [name, widget] : backward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), widget) << "Shift+Tab to the " << name;
    }
}

}  // namespace
}  // namespace installertest
