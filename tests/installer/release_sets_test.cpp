// Releases that INSTALL must take whole: a set of name.partN.rar volumes whichever of them the
// search finds last, archives whose headers are encrypted, and volume names outside ASCII.
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "main_window_fixture.h"

namespace installertest {
namespace {

namespace fs = std::filesystem;

// The names ThreeVolumes stores, in the sorted order Extracted returns them; a run counts as
// having installed the whole set only when all three come out.
const std::vector<std::string> kSetFiles = {"a.txt", "b.txt", "c.txt"};

// A RAR5 layout of three entries (10, 6 and 2 bytes) with volumeSize 6, which the tests below
// expect writeArchive to split into three volumes; they assert that count before relying on
// names[0] and names[1].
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
    // An overwrite flag of 1 replaces any value already in the environment. The destructor removes
    // the variable again, so the setting lasts only as long as the object's scope.
    explicit PasswordSetting(const char* value) { setenv("ZANDRI_ARCHIVE_PASSWORD", value, 1); }
    ~PasswordSetting() { unsetenv("ZANDRI_ARCHIVE_PASSWORD"); }
};

// Fixture that can write a multi-volume release into the release directory and that can find a
// base name whose directory enumeration ends on a volume other than the first.
class ReleaseSetTest : public MainWindowTest {
protected:
    // Writes the three volumes of base.partN.rar into the release directory, newest first, and
    // returns their names; "" for base when the enumeration would put the first volume last.
    std::vector<std::string> WriteSet(const std::string& base) {
        // The volumes are written to a staging folder and then moved, so the release directory
        // receives only the finished set, each file under the name writeArchive gave it.
        const std::string staging = drive / "staging";
        fs::create_directories(staging);
        auto volumes = rartest::writeArchive(staging + "/" + base + ".rar", ThreeVolumes());
        std::vector<std::string> names;
        // This walks the volume list backwards and inserts each name at the front. The files are
        // therefore moved newest first, while names still ends up in volume order. For example,
        // for volumes p1, p2 and p3 it moves p3, then p2, then p1, and names ends as [p1, p2, p3].
        for (auto it = volumes.rbegin(); it != volumes.rend(); ++it) {
            names.insert(names.begin(), fs::path(*it).filename().string());
            fs::rename(*it, Release() + "/" + names.front());
        }
        return names;
    }

    // A set whose enumeration ends on a later volume: tries base names until one does, since the
    // order is the file system's.
    std::vector<std::string> WriteSetEndingOnALaterVolume() {
        // LastEnumerated searches the current directory, so the current directory must be the
        // release directory before any set is tried.
        vcl::ChDir(Release());
        // Up to 40 base names are tried. The files of each unsuitable set are removed before the
        // next one is written, so the release directory holds only one set at a time.
        for (int i = 0; i < 40; ++i) {
            auto names = WriteSet("release" + std::to_string(i));
            // names.front() is the first volume. Any set whose last enumerated .rar file is
            // another volume is kept.
            if (LastEnumerated("*.rar") != names.front()) return names;
            for (const auto& n : names) fs::remove(Release() + "/" + n);
        }
        // ADD_FAILURE marks the test as failed but carries on. The empty list it returns is then
        // stopped by the caller's ASSERT_EQ on a size of 3.
        ADD_FAILURE() << "every set's enumeration ended on its first volume";
        return {};
    }

    // A volume's name as the library hands it: in the folder of the archive it opened.
    std::string InRelease(const std::string& name) const { return (fs::canonical(Release()) / name).string(); }
};

// The search picks a later volume, and clicking the install button must still extract all three
// files without any box.
TEST_F(ReleaseSetTest, LaterVolumeFoundLastInstallsTheWholeSet) {
    const auto names = WriteSetEndingOnALaterVolume();
    ASSERT_EQ(names.size(), 3u);
    auto form = Start();

    form->ccGraphicButton1->Click();

    // The archive name stays the volume the search found rather than being replaced by the first
    // volume, yet the files from all three volumes are extracted.
    EXPECT_NE(form->RAR->ArchiveName, names.front());  // the search's choice is kept
    EXPECT_EQ(Extracted(), kSetFiles);
    EXPECT_EQ(Contents(Target() + "/a.txt"), "0123456789");
    EXPECT_EQ(Contents(Target() + "/c.txt"), "xy");
    EXPECT_TRUE(dialogs.Requests.empty());
}

// `Setup release.part2.rar`, with another archive beside the set.
TEST_F(ReleaseSetTest, LaterVolumeNamedOnTheCommandLineInstallsTheWholeSet) {
    // WriteSet returns the names in volume order, so names[1] below is the set's second volume.
    const auto names = WriteSet("release");
    ASSERT_EQ(names.size(), 3u);
    // Putting a separate archive beside the set shows that the name given on the command line, and
    // not the directory search, chooses the archive.
    WriteEntries("other.rar", {{"other.txt", "not this one"}});
    // StartNaming changes to the drive's root, passes this full path through EnterStartDirectory
    // and keeps the archive that call reports in NamedArchive before starting the window.
    auto form = StartNaming(Release() + "/" + names[1]);

    form->ccGraphicButton1->Click();

    EXPECT_EQ(form->RAR->ArchiveName, names[1]);
    EXPECT_EQ(Extracted(), kSetFiles);
    EXPECT_EQ(Contents(Target() + "/a.txt"), "0123456789");
    EXPECT_TRUE(dialogs.Requests.empty());
}

// The first volume is missing at the click and returns while the prompt for it is open.
TEST_F(ReleaseSetTest, MissingFirstVolumeIsAskedForAndTheSetInstallsWhenItComes) {
    const auto names = WriteSet("release");
    // Moving the first volume out of the release directory leaves only the later volumes in place
    // when the button is clicked.
    fs::rename(Release() + "/" + names[0], drive / "away");
    auto form = Start();
    // The hook runs while the box is showing and moves the volume back, so the single OK answer
    // finds it in place.
    dialogs.WhileOpen = [&](const vcl::DialogRequest&) { fs::rename(drive / "away", Release() + "/" + names[0]); };
    dialogs.Answers = {vcl::mrOk};

    form->ccGraphicButton1->Click();

    // The prompt names the first volume by its canonical path in the release folder, which is the
    // form InRelease builds. Exactly one box appears.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Insert disk with " + InRelease(names[0])});
    EXPECT_EQ(Extracted(), kSetFiles);
}

TEST_F(ReleaseSetTest, MissingFirstVolumeGivenUpIsOneOpenError) {
    const auto names = WriteSet("release");
    // This time the volume is deleted rather than moved, so cancelling the prompt leaves nothing
    // to find.
    fs::remove(Release() + "/" + names[0]);
    auto form = Start();
    dialogs.Answers = {vcl::mrCancel};

    form->ccGraphicButton1->Click();

    // Cancelling the prompt produces exactly one further box. No file is extracted, and the header
    // stays visible afterwards.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Insert disk with " + InRelease(names[0]), "File open error"}));
    EXPECT_TRUE(Extracted().empty());
    EXPECT_TRUE(form->Header->Visible());
}

// An archive whose headers are encrypted, with a second password on secret.txt. Both use the same
// text, and readme.txt has no password of its own.
class EncryptedHeadersTest : public MainWindowTest {
protected:
    void SetUp() override {
        rartest::ArchiveLayout layout;
        layout.format = rartest::Format::Rar5;
        // With headerPassword set, a password is needed before any entry can be listed. That is
        // why the archive's own "Password required" box comes before any entry's box.
        layout.headerPassword = "open sesame";
        layout.entries = {Entry("readme.txt", "plain"), Entry("secret.txt", "hidden")};
        layout.entries[1].password = "open sesame";
        WriteArchive("r.rar", layout);
    }
};

// The environment already holds the right password. The two "Password required" boxes, for the
// archive and then for secret.txt, are still recorded, but no password has to be typed.
TEST_F(EncryptedHeadersTest, RightPasswordAsksForTheArchiveThenItsEntryAndInstalls) {
    PasswordSetting password("open sesame");
    auto form = Start();

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Password required by r.rar", "Password required by secret.txt"}));
    EXPECT_EQ(Extracted(), (std::vector<std::string>{"readme.txt", "secret.txt"}));
    EXPECT_EQ(Contents(Target() + "/secret.txt"), "hidden");
}

// The setting is wrong here. The two OK answers go to the first two boxes in turn, and Passwords
// supplies the text typed into the password box.
TEST_F(EncryptedHeadersTest, PasswordTypedInTheBoxOpensTheArchive) {
    PasswordSetting password("guess");
    auto form = Start();
    dialogs.Answers = {vcl::mrOk, vcl::mrOk};
    dialogs.Passwords = {"open sesame"};

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Password required by r.rar", "Enter password for r.rar",
                                                 "Password required by secret.txt"}));
    // The size is asserted first, so that indexing Requests[1] cannot run past the end.
    ASSERT_EQ(dialogs.Requests.size(), 3u);
    const vcl::DialogRequest& box = dialogs.Requests[1];
    EXPECT_EQ(box.Caption, "Password");
    EXPECT_NE(box.PasswordEntry, nullptr);
    // The password box offers OK and Cancel, a bitmask of the two button flags, and Cancel is its
    // cancel button.
    EXPECT_EQ(box.Buttons, unsigned{vcl::mbOK | vcl::mbCancel});
    EXPECT_EQ(box.CancelButton, vcl::mbCancel);
    EXPECT_EQ(Extracted(), (std::vector<std::string>{"readme.txt", "secret.txt"}));
    EXPECT_EQ(Contents(Target() + "/secret.txt"), "hidden");
}

// The setting is wrong and the password box is cancelled. The result is a Stop-icon "Wrong
// password" box, nothing installed, and the run ended.
TEST_F(EncryptedHeadersTest, PasswordBoxCancelledSaysWrongPasswordAndInstallsNothing) {
    PasswordSetting password("guess");
    auto form = Start();
    dialogs.Answers = {vcl::mrOk, vcl::mrCancel};

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Password required by r.rar", "Enter password for r.rar",
                                                 "Wrong password"}));
    ASSERT_EQ(dialogs.Requests.size(), 3u);
    EXPECT_EQ(dialogs.Requests[2].Icon, vcl::TDialogIcon::Stop);
    EXPECT_TRUE(Extracted().empty());
    EXPECT_TRUE(form->Header->Visible());
    EXPECT_FALSE(form->Running());
}

// Only the first and third entries are encrypted, with the same password, and an unencrypted entry
// sits between them. The wrong setting is a member, so it covers every test of the fixture from
// construction to teardown.
class EntryPasswordTest : public MainWindowTest {
protected:
    void SetUp() override {
        rartest::ArchiveLayout layout;
        layout.format = rartest::Format::Rar5;
        layout.entries = {Entry("one.txt", "first secret"), Entry("readme.txt", "plain"),
                          Entry("two.txt", "second secret")};
        layout.entries[0].password = "open sesame";
        layout.entries[2].password = "open sesame";
        WriteArchive("r.rar", layout);
    }
    PasswordSetting password{"guess"};
};

// One row of the parameterized test below. answers and typed feed the recording presenter, and
// boxes and installed are the expected outcome.
struct PasswordAnswer {
    const char* title;
    std::deque<int> answers;           // of the boxes in turn (then OK)
    std::deque<std::string> typed;     // into the password box
    std::vector<std::string> boxes;
    std::vector<std::string> installed;
};

// Lets gtest print a row by its title in failure messages and test names, instead of dumping the
// struct.
void PrintTo(const PasswordAnswer& a, std::ostream* os) { *os << a.title; }

const std::vector<std::string> kAskedAndRefused = {"Password required by one.txt", "Enter password for one.txt",
                                                   "Wrong password", "Password required by two.txt",
                                                   "Wrong password"};

class EntryPasswordBox : public EntryPasswordTest, public ::testing::WithParamInterface<PasswordAnswer> {};

// Asked once in the run, whatever the answer: a typed password serves every later entry.
TEST_P(EntryPasswordBox, IsAskedOnceAndItsAnswerServesTheRun) {
    auto form = Start();
    dialogs.Answers = GetParam().answers;
    dialogs.Passwords = GetParam().typed;

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Boxes(), GetParam().boxes);
    EXPECT_EQ(Extracted(), GetParam().installed);
}

// Three rows. Typing the right password installs all three files. Cancelling and typing a wrong
// password produce the same boxes, and only the unencrypted readme.txt is installed.
INSTANTIATE_TEST_SUITE_P(
    Answers, EntryPasswordBox,
    ::testing::Values(PasswordAnswer{"Typed",
                                     {},
                                     {"open sesame"},
                                     {"Password required by one.txt", "Enter password for one.txt",
                                      "Password required by two.txt"},
                                     {"one.txt", "readme.txt", "two.txt"}},
                      PasswordAnswer{"Cancelled", {vcl::mrOk, vcl::mrCancel}, {}, kAskedAndRefused, {"readme.txt"}},
                      PasswordAnswer{"TypedWrongToo", {}, {"still wrong"}, kAskedAndRefused, {"readme.txt"}}),
    [](const auto& info) { return std::string(info.param.title); });

// The first run types the right password, and the second run is expected to produce the whole
// refused sequence again. A password typed in one run is therefore not kept for the next click.
TEST_F(EntryPasswordTest, EachRunStartsFromThePasswordSetting) {
    auto form = Start();
    dialogs.Passwords = {"open sesame"};
    form->ccGraphicButton1->Click();
    EXPECT_EQ(Contents(Target() + "/two.txt"), "second secret");
    // Requests is cleared so that Boxes reports only the second run.
    dialogs.Requests.clear();
    dialogs.Answers = {vcl::mrOk, vcl::mrCancel};

    form->ccGraphicButton1->Click();

    EXPECT_EQ(Boxes(), kAskedAndRefused);
}

// RAR 1.5-4 cannot tell a wrong password before the data is read: no password box.
TEST_F(MainWindowTest, Rar4EntryWithAWrongPasswordIsNotAskedAgain) {
    // The layout's format is left at its default, and the entry is marked encrypted. With the
    // wrong setting, the data fails its check instead of the password being asked for again.
    rartest::ArchiveLayout layout;
    auto e = Entry("secret.txt", "0123456789abcdef");
    e.encrypted = true;
    layout.entries = {e, Entry("readme.txt", "plain")};
    WriteArchive("r.rar", layout);
    auto form = Start();

    form->ccGraphicButton1->Click();

    // There is one "Password required" box and then a CRC error, with no "Enter password" box, and
    // the unencrypted entry is still extracted.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Password required by secret.txt", "CRC error, data damaged"}));
    EXPECT_EQ(Extracted(), std::vector<std::string>{"readme.txt"});
}

// ÄRGER.rar, ärger.r00, ärger.r01.
TEST_F(MainWindowTest, VolumeNamesOutsideAsciiInstallWhateverTheirCase) {
    // With old naming and volumeSize 6, the two entries are expected to fill three volumes, as the
    // assertion below checks.
    rartest::ArchiveLayout layout;
    layout.oldNaming = true;
    layout.volumeSize = 6;
    layout.entries = {Entry("a.txt", "0123456789"), Entry("b.txt", "abcdef")};
    const auto volumes = rartest::writeArchive(Release() + "/\xC3\xA4rger.rar", layout);
    ASSERT_EQ(volumes.size(), 3u);
    // Only the first volume is renamed to the capitalised spelling. The later volumes keep their
    // lower-case names, so they have to be found case-blind when the run reaches them.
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
