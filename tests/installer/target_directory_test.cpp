/*
 * Checks the buttons that choose where files go. ccGraphicButton6 copies the current directory
 * into DestDir, and ccGraphicButton5 creates the directory named in Edit1, relative to the release
 * directory or as an absolute path. Each click is expected to beep once and leave the button's
 * CurrentButton at 3. A directory that cannot be created gives a single warning box.
 */
#include <filesystem>

#include "directory_list_box.h"
#include "edit.h"
#include "main_window_fixture.h"

namespace installertest {
namespace {

TEST_F(MainWindowTest, OkTakesTheCurrentDirectory) {
    auto form = Start();
    EXPECT_EQ(DestDir, "c:\\tmp");
    form->ccGraphicButton6->Click();
    EXPECT_EQ(DestDir, Release());
    EXPECT_EQ(beeps.size(), 1u);
    EXPECT_EQ(form->ccGraphicButton6->CurrentButton(), 3);

    // After the current directory is changed, a second click takes the new one, so OK reads the
    // current directory at each click.
    vcl::ChDir(Target());
    form->ccGraphicButton6->Click();
    EXPECT_EQ(DestDir, Target());
    EXPECT_TRUE(dialogs.Requests.empty());
}

// An install run happens between the directory change and OK, and OK then yields the release
// directory rather than Target.
TEST_F(MainWindowTest, OkAfterInstallTakesTheStartDirectory) {
    auto form = Start();
    vcl::ChDir(Target());
    form->ccGraphicButton1->Click();
    form->ccGraphicButton6->Click();
    EXPECT_EQ(DestDir, Release());
}

struct DirCase {
    const char* what;
    const char* name;
    bool created;
};

void PrintTo(const DirCase& c, std::ostream* os) { *os << c.what; }

class DirButtonTest : public MainWindowTest, public ::testing::WithParamInterface<DirCase> {};

TEST_P(DirButtonTest, CreatesOrWarns) {
    std::filesystem::create_directory(Release() + "/existing");
    auto form = Start();
    form->Edit1->SetText(GetParam().name);

    form->ccGraphicButton5->Click();

    if (GetParam().created) {
        EXPECT_TRUE(dialogs.Requests.empty());
        EXPECT_TRUE(std::filesystem::is_directory(Release() + "/" + GetParam().name));
    } else {
        ASSERT_EQ(dialogs.Requests.size(), 1u);
        EXPECT_EQ(dialogs.Requests[0].Text, "Cannot create directory");
        EXPECT_EQ(dialogs.Requests[0].Icon, vcl::TDialogIcon::Warning);
        // For the TwoNewLevels row, creating two levels at once fails and does not leave the first
        // level behind.
        EXPECT_FALSE(std::filesystem::exists(Release() + "/two"));
    }
    EXPECT_EQ(beeps.size(), 1u);
    EXPECT_EQ(form->ccGraphicButton5->CurrentButton(), 3);
}

// Edit1's initial text is accepted as an ordinary new name. An existing name, an empty name and
// two new levels are refused.
INSTANTIATE_TEST_SUITE_P(Names, DirButtonTest,
                         ::testing::Values(DirCase{"New", "fresh", true},
                                           DirCase{"InitialText", "Enter new dirname here...", true},
                                           DirCase{"Existing", "existing", false},
                                           DirCase{"Empty", "", false},
                                           DirCase{"TwoNewLevels", "two/levels", false}),
                         [](const auto& info) { return std::string(info.param.what); });

// An absolute path outside the release directory is created where it points, with no box.
TEST_F(MainWindowTest, DirWithAnAbsolutePathElsewhereCreatesIt) {
    auto form = Start();
    form->Edit1->SetText(drive / "outside");
    form->ccGraphicButton5->Click();
    EXPECT_TRUE(dialogs.Requests.empty());
    EXPECT_TRUE(std::filesystem::is_directory(drive / "outside"));
}

}  // namespace
}  // namespace installertest
