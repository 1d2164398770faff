// What the window shows when the run cannot go on as planned: a target that cannot take the
// install, a broken next volume, and the directory list moved while the volumes are read.
#include <filesystem>

#include "directory_list_box.h"
#include "main_window_fixture.h"
#include "test_support.h"
#include "unwritable_dir.h"

namespace installertest {
namespace {

namespace fs = std::filesystem;

int EntriesShown(const std::vector<std::string>& log) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("entry ", 0) == 0;
    }));
}

struct DeadTarget {
    const char* title;
    rartest::UnwritableDir::Fault fault;
    const char* box;
};

void PrintTo(const DeadTarget& t, std::ostream* os) { *os << t.title; }

class DeadTargetTest : public MainWindowTest, public ::testing::WithParamInterface<DeadTarget> {};

// One box, then the window is idle again: a release of many files does not flood the screen.
TEST_P(DeadTargetTest, GivesOneBoxAndEndsTheRun) {
    rartest::ArchiveLayout layout;
    for (int i = 0; i < 300; ++i) layout.entries.push_back(Entry("file" + std::to_string(i), std::string(5000, 'x')));
    WriteArchive("release.rar", layout);
    rartest::UnwritableDir target(Target(), GetParam().fault);
    if (!target.ready()) GTEST_SKIP() << target.why();
    auto form = Start();

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Boxes(), std::vector<std::string>{GetParam().box});
    EXPECT_EQ(EntriesShown(log), 1);
    EXPECT_TRUE(form->Header->Visible());
    EXPECT_FALSE(form->Running());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, DeadTargetTest,
    ::testing::Values(DeadTarget{"ReadOnly", rartest::UnwritableDir::Fault::ReadOnly, "File create error"},
                      DeadTarget{"NoRoomForAName", rartest::UnwritableDir::Fault::NoInodes, "File create error"},
                      DeadTarget{"Full", rartest::UnwritableDir::Fault::NoSpace, "Write error"},
                      DeadTarget{"NotAFolder", rartest::UnwritableDir::Fault::NotAFolder, "File create error"}),
    [](const auto& info) { return std::string(info.param.title); });

// A part 2 that is no RAR volume: part 1's file is installed, then its box says why the rest is not.
TEST_F(MainWindowTest, BrokenNextVolumeGivesItsBox) {
    rartest::ArchiveLayout layout;
    layout.volumeSize = 10;
    layout.entries = {Entry("a.txt", "first part"), Entry("b.txt", "second")};
    const auto volumes = rartest::writeArchive(Release() + "/release.rar", layout);
    ASSERT_GE(volumes.size(), 2u);
    rartest::writeFile(volumes[1], "this is not a RAR volume\n");
    auto form = Start();

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Boxes(), std::vector<std::string>{"File is not valid RAR archive"});
    EXPECT_EQ(Extracted(), std::vector<std::string>{"a.txt"});
    EXPECT_TRUE(form->Header->Visible());
}

// Opening a folder in the list during the run moves the current directory; the later volumes are
// still found beside the first.
TEST_F(MainWindowTest, FolderOpenedInTheListDuringTheRunLosesNoVolume) {
    rartest::ArchiveLayout layout;
    layout.format = rartest::Format::Rar5;
    layout.volumeSize = 6;
    layout.entries = {Entry("a.txt", "0123456789"), Entry("b.txt", "abcdef"), Entry("c.txt", "xy")};
    const auto volumes = rartest::writeArchive(Release() + "/release.rar", layout);
    ASSERT_GE(volumes.size(), 3u);
    auto form = Start();
    AtData = [](TForm1& f) { f.DirectoryListBox1->OpenItem(0); };

    form->ccGraphicButton1->Click();

    EXPECT_NE(fs::current_path(), fs::canonical(Release()));
    EXPECT_TRUE(dialogs.Requests.empty());
    EXPECT_EQ(Extracted(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(Contents(Target() + "/c.txt"), "xy");
}

}  // namespace
}  // namespace installertest
