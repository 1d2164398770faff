/*
 * Tests the feedback an install run gives: the bar's range and position per entry, and the boxes
 * shown. The fixture's log records lines written as "entry NAME min..max@pos", "data min..max@pos"
 * and "box TEXT". The tests check these lines along with dialog requests, extracted files and the
 * idle look after the run.
 */
#include <filesystem>

#include "main_window_fixture.h"

namespace installertest {
namespace {

// Each entry resets the bar to 0..size at 0, and its data moves it to size. The empty entry gets
// 0..0 and no data line.
TEST_F(MainWindowTest, BarTakesEachEntrysRangeAndFills) {
    WriteEntries("r.rar", {{"ten", "0123456789"}, {"same", "abcdefghij"}, {"empty", ""}, {"three", "xyz"}});
    auto form = Start();

    form->ccGraphicButton1->Click();

    EXPECT_EQ(log, (std::vector<std::string>{"entry ten 0..10@0", "data 0..10@10", "entry same 0..10@0",
                                             "data 0..10@10", "entry empty 0..0@0", "entry three 0..3@0",
                                             "data 0..3@3"}));
    EXPECT_TRUE(dialogs.Requests.empty());
}

// The bar's range is 32-bit: a 3 GiB entry's range is halved (the archive holds only ten bytes of
// it, so the entry then fails).
TEST_F(MainWindowTest, EntryOfThreeGibibytesIsScaledIntoTheBarsRange) {
    rartest::ArchiveLayout layout;
    layout.entries.push_back(Entry("big", "0123456789"));
    // 3 << 30 is 3221225472, above the 32-bit maximum of 2147483647; half of it is the 1610612736
    // expected below. Only the declared size changes.
    layout.entries.back().declaredSize = std::uint64_t{3} << 30;
    WriteArchive("r.rar", layout);
    auto form = Start();

    form->ccGraphicButton1->Click();

    // The CRC box follows because only ten bytes stand behind the declared size.
    EXPECT_EQ(log, (std::vector<std::string>{"entry big 0..1610612736@0", "box CRC error, data damaged"}));
}

TEST_F(MainWindowTest, CommentBoxComesOnceBeforeTheFirstName) {
    for (auto format : {rartest::Format::Rar4, rartest::Format::Rar5}) {
        SCOPED_TRACE(rartest::formatName(format));
        // The fixture's log is shared by both passes of the loop, so it is emptied for each
        // format.
        log.clear();
        rartest::ArchiveLayout layout;
        layout.format = format;
        layout.comment = "Greetings";
        layout.entries.push_back(Entry("a", "1"));
        layout.entries.push_back(Entry("b", "2"));
        WriteArchive("r.rar", layout);
        auto form = Start();

        form->ccGraphicButton1->Click();

        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[0], "box Comment present");
        EXPECT_EQ(log[1], "entry a 0..1@0");
        // The comment box appears exactly once, not once per entry.
        EXPECT_EQ(std::count(log.begin(), log.end(), "box Comment present"), 1);
    }
}

TEST_F(MainWindowTest, EveryEncryptedEntryAsksForThePasswordByName) {
    rartest::ArchiveLayout layout;
    for (const char* name : {"one", "two", "three"}) {
        auto e = Entry(name, "secret");
        e.encrypted = true;
        layout.entries.push_back(e);
    }
    WriteArchive("r.rar", layout);
    auto form = Start();

    form->ccGraphicButton1->Click();

    std::vector<std::string> asked;
    for (const auto& r : dialogs.Requests)
        if (r.Text.rfind("Password required by ", 0) == 0) asked.push_back(r.Text);
    EXPECT_EQ(asked, (std::vector<std::string>{"Password required by one", "Password required by two",
                                               "Password required by three"}));
}

// A bad CRC gives one Stop-icon box; the run then goes on, installs "good" and returns to idle.
TEST_F(MainWindowTest, CorruptEntryGivesOneErrorBoxAndTheRunGoesOn) {
    rartest::ArchiveLayout layout;
    auto bad = Entry("bad", "damaged");
    bad.badCrc = true;
    layout.entries.push_back(bad);
    layout.entries.push_back(Entry("good", "fine"));
    WriteArchive("r.rar", layout);
    auto form = Start();

    form->ccGraphicButton1->Click();

    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text, "CRC error, data damaged");
    EXPECT_EQ(dialogs.Requests[0].Icon, vcl::TDialogIcon::Stop);
    EXPECT_EQ(Contents(Target() + "/good"), "fine");
    EXPECT_TRUE(form->Header->Visible());
    EXPECT_FALSE(form->Running());
}

class MissingVolumeTest : public MainWindowTest {
protected:
    // Three old-style volumes, so that only the first one matches "*.rar"; the middle one is
    // moved away.
    void SetUp() override {
        rartest::ArchiveLayout layout;
        // Four bytes per volume splits the ten-byte entry across three volumes; with old naming
        // the second is set.r00, as the ask below expects.
        layout.volumeSize = 4;
        layout.oldNaming = true;
        layout.entries.push_back(Entry("big", "0123456789"));
        const auto volumes = rartest::writeArchive(Release() + "/set.rar", layout);
        ASSERT_EQ(volumes.size(), 3u);
        middle_ = volumes[1];
        // The volume is moved, not deleted, so a test can put it back while the dialog is open.
        std::filesystem::rename(middle_, drive / "away");
    }
    std::string middle_;
};

// Cancel at the insert-disk ask, which offers OK and Cancel, ends the run with exactly one further
// box.
TEST_F(MissingVolumeTest, CancelEndsTheRunWithOneOpenError) {
    auto form = Start();
    dialogs.Answers = {vcl::mrCancel};

    form->ccGraphicButton1->Click();

    ASSERT_EQ(dialogs.Requests.size(), 2u);
    const auto& ask = dialogs.Requests[0];
    EXPECT_EQ(ask.Text.rfind("Insert disk with ", 0), 0u) << ask.Text;
    EXPECT_NE(ask.Text.find("set.r00"), std::string::npos) << ask.Text;
    EXPECT_EQ(ask.Buttons, vcl::mbOK | vcl::mbCancel);
    EXPECT_EQ(dialogs.Requests[1].Text, "File open error");
    EXPECT_TRUE(form->Header->Visible());
    EXPECT_FALSE(form->Running());
}

TEST_F(MissingVolumeTest, OkAfterTheVolumeAppearsGoesOn) {
    auto form = Start();
    // Puts the missing volume back while the ask is open, so OK finds it and the run goes on with
    // no further box.
    dialogs.WhileOpen = [&](const vcl::DialogRequest& r) {
        if (r.Text.rfind("Insert disk with ", 0) == 0) std::filesystem::rename(drive / "away", middle_);
    };
    dialogs.Answers = {vcl::mrOk};

    form->ccGraphicButton1->Click();

    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(Contents(Target() + "/big"), "0123456789");
}

}  // namespace
}  // namespace installertest
