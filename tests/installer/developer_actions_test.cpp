/*
 * Tests the main window's developer controls: the archive test (Button3), Stop (StopB),
 * PicInstall1, Button2 and the label's marker captions. Each test writes archives through
 * MainWindowTest and starts the window. It calls a handler, mostly inside the fixture's Handle,
 * and then checks the dialog requests, the control visibility, the current directory and the RAR
 * component's ArchiveName and Stop.
 */
#include <filesystem>

#include "directory_list_box.h"
#include "drive_combo_box.h"
#include "main_window_fixture.h"

namespace installertest {
namespace {

// Before any install, ArchiveName still holds its design-time value, and the test reports that
// archive as corrupted.
TEST_F(MainWindowTest, TestRightAfterStartReportsTheMissingDesignArchiveCorrupted) {
    auto form = Start();
    Handle([&] { form->Button3Click(form.get()); });
    ASSERT_FALSE(dialogs.Requests.empty());
    EXPECT_EQ(dialogs.Requests.back().Text, "Archive is corrupted");
    EXPECT_EQ(form->RAR->ArchiveName, "C:\\!\\A.RAR");
}

// After INSTALL, ArchiveName is the bare "r.rar", so it is looked up in the current directory.
// Passes once from the release folder, then fails after moving to the drive.
TEST_F(MainWindowTest, TestAfterInstallRetestsTheBareName) {
    WriteEntries("r.rar", {{"x", "data"}});
    auto form = Start();
    form->ccGraphicButton1->Click();
    Handle([&] { form->Button3Click(form.get()); });
    ASSERT_EQ(Boxes(), std::vector<std::string>{"Archive is OK"});

    vcl::ChDir(drive.Path());  // the same bare name is looked for here now
    Handle([&] { form->Button3Click(form.get()); });
    EXPECT_EQ(dialogs.Requests.back().Text, "Archive is corrupted");
}

// With Stop set, a test of an archive holding a bad-CRC entry still reports OK, and Stop is
// cleared afterwards.
TEST_F(MainWindowTest, TestWithStopSetReportsOkAndClearsStop) {
    auto corrupt = Entry("x", "data");
    corrupt.badCrc = true;
    rartest::ArchiveLayout layout;
    layout.entries.push_back(corrupt);
    WriteArchive("r.rar", layout);
    auto form = Start();
    form->RAR->ArchiveName = "r.rar";
    Handle([&] { form->StopBClick(form.get()); });
    EXPECT_TRUE(form->RAR->Stop);
    Handle([&] { form->Button3Click(form.get()); });
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Archive is OK"});
    EXPECT_FALSE(form->RAR->Stop);
}

// Stop set before INSTALL makes the run extract nothing; Stop is cleared and the idle header is
// back.
TEST_F(MainWindowTest, StopThenInstallExtractsNothing) {
    WriteEntries("r.rar", {{"a", "1"}, {"b", "2"}});
    auto form = Start();
    Handle([&] { form->StopBClick(form.get()); });
    form->ccGraphicButton1->Click();
    EXPECT_TRUE(Extracted().empty());
    EXPECT_FALSE(form->RAR->Stop);
    EXPECT_TRUE(form->Header->Visible());
}

// With no archive present, PicInstall1 only moves the current directory back to the release
// folder. The captions, frames and directory controls stay as they were, and no box appears.
TEST_F(MainWindowTest, PicInstallWithoutArchiveChangesOnlyTheCurrentDirectory) {
    auto form = Start();
    vcl::ChDir(drive.Path());
    const std::string label = form->label1->Caption();
    const int frame = form->ccGraphicButton1->CurrentButton();
    Handle([&] { form->PicInstall1Click(form.get()); });
    EXPECT_EQ(vcl::GetCurrentDir(), Release());
    EXPECT_TRUE(form->DirectoryListBox1->Visible());
    EXPECT_TRUE(form->DriveComboBox1->Visible());
    EXPECT_TRUE(form->Header->Visible());
    EXPECT_FALSE(form->ProgressBar->Visible());
    EXPECT_FALSE(form->label1->Visible());
    EXPECT_EQ(form->label1->Caption(), label);
    EXPECT_EQ(form->ccGraphicButton1->CurrentButton(), frame);
    EXPECT_TRUE(dialogs.Requests.empty());
}

TEST_F(MainWindowTest, PicInstallHidesTheDirectoryControlsAndKeepsTheTitle) {
    WriteEntries("r.rar", {{"x", "data"}});
    auto form = Start();
    std::vector<bool> look;
    // Records the look at the first entry, while the run is in progress.
    AtEntry = [&](TForm1& f) { look = {f.Header->Visible(), f.ProgressBar->Visible(), f.label1->Visible()}; };
    Handle([&] { form->PicInstall1Click(form.get()); });
    EXPECT_EQ(look, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Contents(Target() + "/x"), "data");
    EXPECT_FALSE(form->DirectoryListBox1->Visible());
    EXPECT_FALSE(form->DriveComboBox1->Visible());
    EXPECT_FALSE(form->ProgressBar->Visible());
    EXPECT_TRUE(beeps.empty());
}

// For entry "a", each label or form mouse event in turn replaces the caption with a fixed marker.
// FormMouseMove uses x=400. The next entry overwrites the marker with "b".
TEST_F(MainWindowTest, MarkersDuringARunUntilTheNextEntry) {
    WriteEntries("r.rar", {{"a", "1"}, {"b", "2"}});
    auto form = Start();
    std::vector<std::string> captions;
    AtData = [&](TForm1& f) {
        if (f.label1->Caption() != "a") return;
        Handle([&] { f.label1MouseMove(&f, {}, 0, 0); });
        captions.push_back(f.label1->Caption());
        Handle([&] { f.label1MouseDown(&f, vcl::TMouseButton::mbLeft, {}, 0, 0); });
        captions.push_back(f.label1->Caption());
        // The Extracted check below shows this starts no second run: only "a" and "b" come out.
        Handle([&] { f.Button2Click(&f); });  // no second run inside this one
        Handle([&] { f.label1MouseUp(&f, vcl::TMouseButton::mbLeft, {}, 0, 0); });
        captions.push_back(f.label1->Caption());
        Handle([&] { f.FormMouseMove(&f, {}, 400, 0); });
        captions.push_back(f.label1->Caption());
    };

    form->ccGraphicButton1->Click();

    EXPECT_EQ(captions, (std::vector<std::string>{"sdfdsfsdf", "DOWNDOWNDOWN", "UPUPUPUPUPUUP", "werwerwerwerr"}));
    EXPECT_EQ(form->label1->Caption(), "b");
    EXPECT_EQ(Extracted(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(dialogs.Requests.empty());
    EXPECT_EQ(form->RAR->ArchiveName, "r.rar");
}

}  // namespace
}  // namespace installertest
