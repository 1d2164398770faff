// Releases that INSTALL must take whole: a set of name.partN.rar volumes whichever of them the
// search finds last, archives whose headers are encrypted, and volume names outside ASCII.
#include <cstdlib>
#include <filesystem>

#include "main_window_fixture.h"

namespace installertest {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kSetFiles = {"a.txt", "b.txt", "c.txt"};

rartest::ArchiveLayout ThreeVolumes() {
    rartest::ArchiveLayout layout;
    layout.format = rartest::Format::Rar5;
    layout.volumeSize = 6;
    layout.entries = {Entry("a.txt", "0123456789"), Entry("b.txt", "abcdef"), Entry("c.txt", "xy")};
    return layout;
}

// ZANDRI_ARCHIVE_PASSWORD for one test.
class PasswordSetting {
public:
    explicit PasswordSetting(const char* value) { setenv("ZANDRI_ARCHIVE_PASSWORD", value, 1); }
    ~PasswordSetting() { unsetenv("ZANDRI_ARCHIVE_PASSWORD"); }
};

class ReleaseSetTest : public MainWindowTest {
protected:
    // Writes the three volumes of base.partN.rar into the release directory, newest first, and
    // returns their names; "" for base when the enumeration would put the first volume last.
    std::vector<std::string> WriteSet(const std::string& base) {
        const std::string staging = drive / "staging";
        fs::create_directories(staging);
        auto volumes = rartest::writeArchive(staging + "/" + base + ".rar", ThreeVolumes());
        std::vector<std::string> names;
        for (auto it = volumes.rbegin(); it != volumes.rend(); ++it) {
            names.insert(names.begin(), fs::path(*it).filename().string());
            fs::rename(*it, Release() + "/" + names.front());
        }
        return names;
    }

    // A set whose enumeration ends on a later volume: tries base names until one does, since the
    // order is the file system's.
    std::vector<std::string> WriteSetEndingOnALaterVolume() {
        vcl::ChDir(Release());
        for (int i = 0; i < 40; ++i) {
            auto names = WriteSet("release" + std::to_string(i));
            if (LastEnumerated("*.rar") != names.front()) return names;
            for (const auto& n : names) fs::remove(Release() + "/" + n);
        }
        ADD_FAILURE() << "every set's enumeration ended on its first volume";
        return {};
    }
};

TEST_F(ReleaseSetTest, LaterVolumeFoundLastInstallsTheWholeSet) {
    const auto names = WriteSetEndingOnALaterVolume();
    ASSERT_EQ(names.size(), 3u);
    auto form = Start();

    form->ccGraphicButton1->Click();

    EXPECT_NE(form->RAR->ArchiveName, names.front());  // the search's choice is kept
    EXPECT_EQ(Extracted(), kSetFiles);
    EXPECT_EQ(Contents(Target() + "/a.txt"), "0123456789");
    EXPECT_EQ(Contents(Target() + "/c.txt"), "xy");
    EXPECT_TRUE(dialogs.Requests.empty());
}

// `Setup release.part2.rar`, with another archive beside the set.
TEST_F(ReleaseSetTest, LaterVolumeNamedOnTheCommandLineInstallsTheWholeSet) {
    const auto names = WriteSet("release");
    ASSERT_EQ(names.size(), 3u);
    WriteEntries("other.rar", {{"other.txt", "not this one"}});
    auto form = StartNaming(Release() + "/" + names[1]);

    form->ccGraphicButton1->Click();

    EXPECT_EQ(form->RAR->ArchiveName, names[1]);
    EXPECT_EQ(Extracted(), kSetFiles);
    EXPECT_EQ(Contents(Target() + "/a.txt"), "0123456789");
    EXPECT_TRUE(dialogs.Requests.empty());
}

TEST_F(ReleaseSetTest, MissingFirstVolumeIsAskedForAndTheSetInstallsWhenItComes) {
    const auto names = WriteSet("release");
    fs::rename(Release() + "/" + names[0], drive / "away");
    auto form = Start();
    dialogs.WhileOpen = [&](const vcl::DialogRequest&) { fs::rename(drive / "away", Release() + "/" + names[0]); };
    dialogs.Answers = {vcl::mrOk};

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Boxes(), std::vector<std::string>{"Insert disk with release.part1.rar"});
    EXPECT_EQ(Extracted(), kSetFiles);
}

TEST_F(ReleaseSetTest, MissingFirstVolumeGivenUpIsOneOpenError) {
    const auto names = WriteSet("release");
    fs::remove(Release() + "/" + names[0]);
    auto form = Start();
    dialogs.Answers = {vcl::mrCancel};

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Insert disk with release.part1.rar", "File open error"}));
    EXPECT_TRUE(Extracted().empty());
    EXPECT_TRUE(form->Header->Visible());
}

class EncryptedHeadersTest : public MainWindowTest {
protected:
    void SetUp() override {
        rartest::ArchiveLayout layout;
        layout.format = rartest::Format::Rar5;
        layout.headerPassword = "open sesame";
        layout.entries = {Entry("readme.txt", "plain"), Entry("secret.txt", "hidden")};
        layout.entries[1].password = "open sesame";
        WriteArchive("r.rar", layout);
    }
};

TEST_F(EncryptedHeadersTest, RightPasswordAsksForTheArchiveThenItsEntryAndInstalls) {
    PasswordSetting password("open sesame");
    auto form = Start();

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Password required by r.rar", "Password required by secret.txt"}));
    EXPECT_EQ(Extracted(), (std::vector<std::string>{"readme.txt", "secret.txt"}));
    EXPECT_EQ(Contents(Target() + "/secret.txt"), "hidden");
}

TEST_F(EncryptedHeadersTest, WrongPasswordSaysSoAndInstallsNothing) {
    PasswordSetting password("guess");
    auto form = Start();

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Password required by r.rar", "Wrong password"}));
    ASSERT_EQ(dialogs.Requests.size(), 2u);
    EXPECT_EQ(dialogs.Requests[1].Icon, vcl::TDialogIcon::Stop);
    EXPECT_TRUE(Extracted().empty());
    EXPECT_TRUE(form->Header->Visible());
    EXPECT_FALSE(form->Running());
}

TEST_F(MainWindowTest, WrongPasswordForAnEntrySaysSoAndTheRunGoesOn) {
    rartest::ArchiveLayout layout;
    layout.format = rartest::Format::Rar5;
    layout.entries = {Entry("secret.txt", "hidden"), Entry("readme.txt", "plain")};
    layout.entries[0].password = "open sesame";
    WriteArchive("r.rar", layout);
    PasswordSetting password("guess");
    auto form = Start();

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Password required by secret.txt", "Wrong password"}));
    EXPECT_EQ(Extracted(), std::vector<std::string>{"readme.txt"});
}

// ÄRGER.rar, ärger.r00, ärger.r01.
TEST_F(MainWindowTest, VolumeNamesOutsideAsciiInstallWhateverTheirCase) {
    rartest::ArchiveLayout layout;
    layout.oldNaming = true;
    layout.volumeSize = 6;
    layout.entries = {Entry("a.txt", "0123456789"), Entry("b.txt", "abcdef")};
    const auto volumes = rartest::writeArchive(Release() + "/\xC3\xA4rger.rar", layout);
    ASSERT_EQ(volumes.size(), 3u);
    fs::rename(volumes[0], Release() + "/\xC3\x84RGER.rar");
    auto form = Start();

    form->ccGraphicButton1->Click();

    EXPECT_EQ(form->RAR->ArchiveName, "\xC3\x84RGER.rar");
    EXPECT_TRUE(dialogs.Requests.empty());
    EXPECT_EQ(Extracted(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(Contents(Target() + "/b.txt"), "abcdef");
}

}  // namespace
}  // namespace installertest
