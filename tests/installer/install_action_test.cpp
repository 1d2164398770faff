/*
 * Tests the main window's INSTALL button. They check which archive a run takes, that entries go to
 * the fixture's Target and that the current directory returns to the release folder. They also
 * check the look during and after the run, the result when there is no archive or no release
 * folder, and EXIT pressed mid-run. Archives are written through MainWindowTest and the run is
 * started by clicking graphic button 1.
 */
#include <filesystem>

#include "main_window_fixture.h"

namespace installertest {
namespace {

TEST_F(MainWindowTest, InstallRunsOnceOnTheLastArchiveIntoTmp) {
    // Three archives with differently cased extensions; the expected one is whichever the
    // fixture's enumeration of "*.rar" yields last.
    for (const char* name : {"a.rar", "B.RAR", "c.Rar"}) {
        rartest::ArchiveLayout layout;
        layout.entries.push_back(Entry(std::string("from-") + name, name));
        WriteArchive(name, layout);
    }
    // The header caption below is "Release", without the line's CR LF.
    WriteRelease("file_id.diz", "Release\r\n");
    auto form = Start();
    const std::string last = LastEnumerated("*.rar");
    ASSERT_FALSE(last.empty());
    vcl::ChDir(drive.Path());  // browsing elsewhere before INSTALL

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Extracted(), std::vector<std::string>{"from-" + last});
    EXPECT_EQ(Contents(Target() + "/from-" + last), last);
    EXPECT_EQ(form->RAR->ArchiveName, last);
    EXPECT_EQ(vcl::GetCurrentDir(), Release());
    EXPECT_TRUE(dialogs.Requests.empty());
    EXPECT_TRUE(beeps.empty());  // INSTALL gives no beep
    // INSTALL stays at the pressed frame 3 after the run.
    EXPECT_EQ(form->ccGraphicButton1->CurrentButton(), 3);
    // Back to the idle look, with the last entry's name and bar kept.
    EXPECT_TRUE(form->Header->Visible());
    EXPECT_FALSE(form->ProgressBar->Visible());
    EXPECT_FALSE(form->label1->Visible());
    EXPECT_EQ(form->label1->Caption(), "from-" + last);
    EXPECT_EQ(form->Header->Caption(), "Release");
}

// `Setup game.rar` beside crack.rar: the archive named is installed, whichever the search would take.
TEST_F(MainWindowTest, InstallTakesTheArchiveNamedOnTheCommandLine) {
    WriteEntries("game.rar", {{"game.txt", "the game"}});
    WriteEntries("crack.rar", {{"crack.txt", "a crack"}});
    vcl::ChDir(Release());
    // Names the archive the search would not take last, so only the command line can explain the
    // result.
    const std::string named = LastEnumerated("*.rar") == "game.rar" ? "crack.rar" : "game.rar";
    // Dropping ".rar" (4 characters) gives the entry name, for example "game.txt".
    const std::string entry = named.substr(0, named.size() - 4) + ".txt";
    auto form = StartNaming(Release() + "/" + named);

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Extracted(), std::vector<std::string>{entry});
    EXPECT_EQ(form->RAR->ArchiveName, named);
    EXPECT_EQ(vcl::GetCurrentDir(), Release());
    EXPECT_TRUE(dialogs.Requests.empty());
}

// Naming a release directory instead of an archive falls back to the last archive the search
// yields.
TEST_F(MainWindowTest, InstallWithAReleaseDirectoryNamedTakesTheLastArchive) {
    WriteEntries("game.rar", {{"game.txt", "the game"}});
    WriteEntries("crack.rar", {{"crack.txt", "a crack"}});
    vcl::ChDir(Release());
    const std::string last = LastEnumerated("*.rar");
    auto form = StartNaming(Release());

    form->ccGraphicButton1->Click();

    EXPECT_EQ(form->RAR->ArchiveName, last);
    EXPECT_EQ(Extracted(), std::vector<std::string>{last.substr(0, last.size() - 4) + ".txt"});
}

TEST_F(MainWindowTest, InstallShowsRunningLookDuringRun) {
    WriteEntries("r.rar", {{"x", "data"}});
    auto form = Start();
    std::vector<bool> look;
    AtEntry = [&](TForm1& f) {
        look = {f.Header->Visible(), f.ProgressBar->Visible(), f.label1->Visible(), f.Running()};
    };
    form->ccGraphicButton1->Click();
    // During the run the header is hidden, the bar and label are shown and Running() is true.
    EXPECT_EQ(look, (std::vector<bool>{false, true, true, true}));
    EXPECT_FALSE(form->Running());
}

TEST_F(MainWindowTest, InstallWithoutArchiveOnlyPressesTheButton) {
    WriteRelease("notes.txt", "x");
    // A directory named dir.rar is not taken as an archive.
    std::filesystem::create_directory(Release() + "/dir.rar");
    auto form = Start();
    const std::string label = form->label1->Caption();

    form->ccGraphicButton1->Click();

    EXPECT_TRUE(dialogs.Requests.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(form->ccGraphicButton1->CurrentButton(), 3);
    EXPECT_TRUE(form->Header->Visible());
    EXPECT_FALSE(form->ProgressBar->Visible());
    EXPECT_FALSE(form->label1->Visible());
    EXPECT_EQ(form->label1->Caption(), label);
    // ArchiveName keeps its design-time value, since no archive was chosen.
    EXPECT_EQ(form->RAR->ArchiveName, "C:\\!\\A.RAR");
    EXPECT_TRUE(Extracted().empty());
}

// With the release folder removed, the run shows one Stop box and leaves the current directory,
// ArchiveName and idle look as they were. INSTALL still shows frame 3.
TEST_F(MainWindowTest, InstallWithStartDirectoryGoneShowsTheErrorBoxOnly) {
    WriteEntries("r.rar", {{"x", "data"}});
    auto form = Start();
    vcl::ChDir(drive.Path());
    const std::string current = vcl::GetCurrentDir();
    std::filesystem::remove_all(Release());

    form->ccGraphicButton1->Click();

    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text, "File not found.");
    EXPECT_EQ(dialogs.Requests[0].Icon, vcl::TDialogIcon::Stop);
    EXPECT_EQ(vcl::GetCurrentDir(), current);
    EXPECT_TRUE(form->Header->Visible());
    EXPECT_FALSE(form->ProgressBar->Visible());
    EXPECT_FALSE(form->Running());
    EXPECT_EQ(form->RAR->ArchiveName, "C:\\!\\A.RAR");
    EXPECT_EQ(form->ccGraphicButton1->CurrentButton(), 3);
}

TEST_F(MainWindowTest, ExitDuringRunEndsTheProgramOnlyAfterTheRun) {
    WriteEntries("r.rar", {{"first", "1"}, {"second", "2"}});
    auto form = Start();
    form->Show();
    std::vector<bool> visibleAfterExit;
    AtEntry = [&](TForm1& f) {
        // Clicks EXIT at the first entry; the second entry then records whether the window is
        // still visible.
        if (f.label1->Caption() == "first") f.ccGraphicButton4->Click();
        else visibleAfterExit.push_back(f.Visible());
    };

    form->ccGraphicButton1->Click();

    EXPECT_EQ(visibleAfterExit, std::vector<bool>{true});
    EXPECT_EQ(Extracted(), (std::vector<std::string>{"first", "second"}));
    // The application is marked terminated, but only after both entries were extracted; EXIT beeps
    // and stays at frame 3.
    EXPECT_TRUE(vcl::Application->Terminated());
    EXPECT_FALSE(beeps.empty());
    EXPECT_EQ(form->ccGraphicButton4->CurrentButton(), 3);
}

}  // namespace
}  // namespace installertest
