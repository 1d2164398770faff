// Multi-volume archives: both namings, split entries read as one, the change-volume callback.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;

namespace {

// One parameter set for the suite: the archive format and whether volumes use the old naming
// instead of part-numbered names.
struct VolumeCase {
    Format format;
    bool oldNaming;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.format << (c.oldNaming ? ", old names" : ", part names"); }

// State shared with onChangeVolume, which can only be a plain function: each callback call is
// logged as the volume's bare file name and its mode, and SetUp clears the log before each test.
std::vector<std::pair<std::string, int>> calls;
// Filled in by hideUntilAsked: the callback renames hiddenAs back to hiddenFrom when the countdown
// reaches zero.
std::string hiddenAs, hiddenFrom;
// Counted down on every ask. Starting at 2, the first ask leaves 1 and the second reaches 0 and
// puts the volume back. Starting at 0 it goes negative and never restores.
int asksBeforeRestore = 0;
// Any value other than 1 is returned as is on an ask. The tests use 0 and -1 to give up on a
// volume.
int askAnswer = 1;

// Notifications always get 1. An ask first checks askAnswer, so a give-up answer never touches the
// countdown or the hidden file.
int onChangeVolume(char* name, int mode) {
    calls.emplace_back(std::filesystem::path(name).filename().string(), mode);
    if (mode == RAR_VOL_ASK) {
        if (askAnswer != 1) return askAnswer;
        if (--asksBeforeRestore == 0) std::rename(hiddenAs.c_str(), hiddenFrom.c_str());
    }
    return 1;
}

class VolumeTest : public ::testing::TestWithParam<VolumeCase> {
protected:
    // Entries of 2500, 700 and 1 bytes against a volume size of 1000. The tests assert this gives
    // four volumes, so the first entry must span several of them.
    std::vector<std::string> writeSet(const std::string& name = "set.rar") {
        ArchiveLayout layout;
        layout.format = GetParam().format;
        layout.oldNaming = GetParam().oldNaming;
        layout.volumeSize = 1000;
        layout.entries = {{.name = "first", .data = std::string(2500, 'a')},
                        {.name = "second", .data = std::string(700, 'b')},
                        {.name = "third", .data = "c"}};
        return writeArchive(dir / name, layout);
    }

    static std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

    // Moves the volume away; the callback puts it back at its asks-th request.
    void hideUntilAsked(const std::string& volume, int asks) {
        // Only one volume can be hidden at a time, because the callback restores a single pair of
        // paths.
        hiddenFrom = volume;
        hiddenAs = dir / "elsewhere";
        std::rename(hiddenFrom.c_str(), hiddenAs.c_str());
        asksBeforeRestore = asks;
    }

    // The open record's Flags for the volume.
    static unsigned flagsOf(const std::string& volume) {
        // ArcName needs a mutable char buffer that lives until RAROpenArchive returns, so the
        // const string is copied first.
        std::string name = volume;
        RAROpenArchiveData open{};
        open.ArcName = name.data();
        HANDLE h = RAROpenArchive(&open);
        // Flags is read from the record RAROpenArchive filled in, so it stays valid after the
        // handle is closed.
        EXPECT_NE(h, nullptr) << volume;
        if (h) RARCloseArchive(h);
        return open.Flags;
    }

    // Extracts everything with the callback installed; returns the codes of the entries. With
    // fromFirst, a later volume first moves to its set's first one; what that gave is in *moved.
    std::vector<int> extract(const std::string& volume, int* endCode, bool fromFirst = false, int* moved = nullptr) {
        std::string name = volume;
        RAROpenArchiveData open{};
        open.ArcName = name.data();
        open.OpenMode = RAR_OM_EXTRACT;
        HANDLE h = RAROpenArchive(&open);
        EXPECT_NE(h, nullptr);
        std::vector<int> codes;
        if (!h) return codes;
        // The callback is installed before any move to the first volume, so an ask for a missing
        // first volume reaches it.
        RARSetChangeVolProc(h, onChangeVolume);
        if (fromFirst) {
            // On success the move refills open, so the flags checked below describe the first
            // volume.
            int rc = RAROpenFirstVolume(h, &open);
            if (moved) *moved = rc;
            if (rc != ERAR_SUCCESS) {
                RARCloseArchive(h);
                return codes;
            }
            EXPECT_EQ(open.Flags & (RAR_ARCHIVE_VOLUME | RAR_ARCHIVE_FIRST_VOLUME),
                      unsigned{RAR_ARCHIVE_VOLUME | RAR_ARCHIVE_FIRST_VOLUME});
        }
        RARHeaderData header{};
        std::string out = dir / "out";
        std::filesystem::create_directories(out);
        // The loop stops at the first nonzero header code, which is left in *endCode; a normal end
        // gives ERAR_END_ARCHIVE. It also stops at the first failed entry, so codes then ends with
        // that failure.
        while ((*endCode = RARReadHeader(h, &header)) == 0) {
            codes.push_back(RARProcessFile(h, RAR_EXTRACT, out.data(), nullptr));
            if (codes.back() != 0) break;
        }
        RARCloseArchive(h);
        return codes;
    }

    // The globals outlive each test and so must be reset. hiddenAs and hiddenFrom are left alone
    // because they are only used once the countdown hits zero.
    void SetUp() override {
        calls.clear();
        askAnswer = 1;
        asksBeforeRestore = 0;
    }

    TempDir dir;
};

}  // namespace

// Opening vols[0] itself is never notified: the three calls are one per later volume, in order.
TEST_P(VolumeTest, SplitEntriesAreReadAsOneAndEachOpenIsNotified) {
    std::vector<std::string> vols = writeSet();
    ASSERT_EQ(vols.size(), 4u);
    int end = 0;
    EXPECT_EQ(extract(vols[0], &end), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(end, ERAR_END_ARCHIVE);
    EXPECT_EQ(readFile(dir / "out/first"), std::string(2500, 'a'));
    EXPECT_EQ(readFile(dir / "out/second"), std::string(700, 'b'));
    EXPECT_EQ(readFile(dir / "out/third"), "c");
    ASSERT_EQ(calls.size(), 3u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].second, RAR_VOL_NOTIFY);
        EXPECT_EQ(calls[i].first, std::filesystem::path(vols[i + 1]).filename().string());
    }
}

// The second volume is restored at its second ask, so the log must show ask, ask, then the
// notification for that same name.
TEST_P(VolumeTest, MissingVolumeIsAskedForUntilItAppears) {
    std::vector<std::string> vols = writeSet();
    hideUntilAsked(vols[1], 2);
    int end = 0;
    EXPECT_EQ(extract(vols[0], &end), (std::vector<int>{0, 0, 0}));
    std::string second = std::filesystem::path(vols[1]).filename().string();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_pair(second, RAR_VOL_ASK));
    EXPECT_EQ(calls[1], std::make_pair(second, RAR_VOL_ASK));
    EXPECT_EQ(calls[2], std::make_pair(second, RAR_VOL_NOTIFY));
    EXPECT_EQ(readFile(dir / "out/first"), std::string(2500, 'a'));
}

// SetUp runs once for both answers, so each pass writes a fresh set and clears the log itself. The
// first entry spans the missing volume, so only its open error is returned and no partial file is
// left.
TEST_P(VolumeTest, GivingUpOnAVolumeEndsWithOpenErrorAndLeavesNoFile) {
    for (int answer : {0, -1}) {
        std::vector<std::string> vols = writeSet();
        std::remove(vols[1].c_str());
        calls.clear();
        askAnswer = answer;
        int end = 0;
        EXPECT_EQ(extract(vols[0], &end), std::vector<int>{ERAR_EOPEN});
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_FALSE(exists(dir / "out/first"));
    }
}

// The third volume's file name is upper-cased on disk, yet the archive is still read to its end.
TEST_P(VolumeTest, VolumesAreFoundWhateverTheirLetterCase) {
    std::vector<std::string> vols = writeSet();
    std::string upper = vols[2];
    std::string base = std::filesystem::path(upper).filename().string();
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::rename(vols[2].c_str(), (dir / base).c_str());
    int end = 0;
    EXPECT_EQ(extract(vols[0], &end), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(end, ERAR_END_ARCHIVE);
}

TEST_P(VolumeTest, OpenRecordTellsTheFirstVolumeFromLaterOnes) {
    std::vector<std::string> vols = writeSet();
    ASSERT_EQ(vols.size(), 4u);
    EXPECT_EQ(flagsOf(vols[0]), unsigned{RAR_ARCHIVE_VOLUME | RAR_ARCHIVE_FIRST_VOLUME});
    for (std::size_t i = 1; i < vols.size(); ++i) EXPECT_EQ(flagsOf(vols[i]), unsigned{RAR_ARCHIVE_VOLUME}) << vols[i];
}

// Moving from vols[2] to the first volume is not notified. The first call is the notification for
// vols[1], and three calls follow in all.
TEST_P(VolumeTest, LaterVolumeMovesToTheFirstAndTheWholeSetIsRead) {
    std::vector<std::string> vols = writeSet();
    int end = 0;
    int moved = -1;
    EXPECT_EQ(extract(vols[2], &end, true, &moved), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(moved, ERAR_SUCCESS);
    EXPECT_EQ(end, ERAR_END_ARCHIVE);
    EXPECT_EQ(readFile(dir / "out/first"), std::string(2500, 'a'));
    EXPECT_EQ(readFile(dir / "out/third"), "c");
    // Only the changes after the first volume are notified.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_pair(fileName(vols[1]), RAR_VOL_NOTIFY));
}

// When the handle is already on the first volume, the move adds no callback call.
TEST_P(VolumeTest, FirstVolumeIsLeftWhereItIs) {
    std::vector<std::string> vols = writeSet();
    int end = 0;
    int moved = -1;
    EXPECT_EQ(extract(vols[0], &end, true, &moved), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(moved, ERAR_SUCCESS);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_P(VolumeTest, MissingFirstVolumeIsAskedForByItsName) {
    std::vector<std::string> vols = writeSet();
    hideUntilAsked(vols[0], 1);
    int end = 0;
    int moved = -1;
    EXPECT_EQ(extract(vols[1], &end, true, &moved), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(moved, ERAR_SUCCESS);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], std::make_pair(fileName(vols[0]), RAR_VOL_ASK));
    EXPECT_EQ(readFile(dir / "out/first"), std::string(2500, 'a'));
}

// extract returns before reading any header, so the codes are empty, and the only call is the
// single ask for the first volume.
TEST_P(VolumeTest, GivingUpOnTheFirstVolumeIsAnOpenError) {
    std::vector<std::string> vols = writeSet();
    std::remove(vols[0].c_str());
    askAnswer = -1;
    int end = 0;
    int moved = -1;
    EXPECT_TRUE(extract(vols[2], &end, true, &moved).empty());
    EXPECT_EQ(moved, ERAR_EOPEN);
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{fileName(vols[0]), RAR_VOL_ASK}}));
    EXPECT_FALSE(exists(dir / "out/first"));
}

// "ÄRGER" in capitals for the first volume, "ärger" for the others.
TEST_P(VolumeTest, VolumeNamesOutsideAsciiAreFoundWhateverTheirCase) {
    const std::string lower = "\xC3\xA4rger", upper = "\xC3\x84RGER";
    std::vector<std::string> vols = writeSet(lower + ".rar");
    const std::string first = fileName(vols[0]);
    // The suffix is cut at lower's byte length, which is right because both spellings have the
    // same byte count.
    const std::string renamed = dir / (upper + first.substr(lower.size()));
    std::rename(vols[0].c_str(), renamed.c_str());
    int end = 0;
    EXPECT_EQ(extract(renamed, &end), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(end, ERAR_END_ARCHIVE);
    // The output is cleared so the second pass, started from the last volume, writes every file
    // anew.
    std::filesystem::remove_all(dir / "out");
    int moved = -1;
    EXPECT_EQ(extract(vols[3], &end, true, &moved), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(moved, ERAR_SUCCESS);
}

namespace {

// Moves the current directory while an entry is written, as a program's own directory list does.
std::string wanderTo;
// Runs for each piece of entry data written. When wanderTo is set, the current directory changes
// during extraction; a failed chdir returns -1.
int wanderWhileWriting(unsigned char*, int) {
    if (!wanderTo.empty() && chdir(wanderTo.c_str()) != 0) return -1;
    return 1;
}

std::vector<std::pair<std::string, int>> namesHanded;
// Logs full names as handed, with no trimming. Starting from 1, the first ask restores the volume;
// any later ask drives the count negative and gives up.
int recordNameHanded(char* name, int mode) {
    namesHanded.emplace_back(name, mode);
    if (mode != RAR_VOL_ASK) return 1;
    if (--asksBeforeRestore == 0) std::rename(hiddenAs.c_str(), hiddenFrom.c_str());
    // A volume put back and still not found is looked for in the wrong folder: give up.
    return asksBeforeRestore < 0 ? -1 : 1;
}

// Gives the current directory back at the end of a test that moves it.
class CurrentDirectory {
public:
    // The destructor uses the error_code overload of current_path, so a failed restore cannot
    // throw during unwinding.
    CurrentDirectory() : saved_(std::filesystem::current_path()) {}
    ~CurrentDirectory() {
        std::error_code ec;
        std::filesystem::current_path(saved_, ec);
    }

private:
    std::filesystem::path saved_;
};

}  // namespace

// A set opened by a relative name stays in its folder: the later volumes, the move to the first
// one and every name handed to the callback, whatever the current directory becomes.
TEST_P(VolumeTest, SetStaysInItsFolderWhenTheCurrentDirectoryMoves) {
    std::vector<std::string> vols = writeSet();
    ASSERT_EQ(vols.size(), 4u);
    TempDir elsewhere;
    const std::string out = dir / "out";
    std::filesystem::create_directories(out);
    for (bool fromLater : {false, true}) {
        SCOPED_TRACE(fromLater ? "opened at a later volume" : "opened at the first volume");
        CurrentDirectory back;
        // The set is opened by a bare file name, so the current directory must be the set's folder
        // at open time.
        std::filesystem::current_path(dir.path());
        hideUntilAsked(vols[3], 1);
        namesHanded.clear();
        // wanderTo is emptied so the directory does not move before the data callback is meant to
        // act.
        wanderTo.clear();
        std::string name = fileName(vols[fromLater ? 1 : 0]);
        RAROpenArchiveData open{};
        open.ArcName = name.data();
        open.OpenMode = RAR_OM_EXTRACT;
        HANDLE h = RAROpenArchive(&open);
        ASSERT_NE(h, nullptr);
        RARSetChangeVolProc(h, recordNameHanded);
        RARSetProcessDataProc(h, wanderWhileWriting);
        // The current directory leaves the set's folder before RAROpenFirstVolume and every later
        // volume change.
        std::filesystem::current_path(elsewhere.path());
        if (fromLater) {
            EXPECT_EQ(RAROpenFirstVolume(h, &open), ERAR_SUCCESS);
        }
        wanderTo = elsewhere.path();
        RARHeaderData header{};
        std::vector<int> codes;
        std::string dest = out;
        int end;
        // The directory is set back to the folder, so only the first data callback moves it away
        // again.
        std::filesystem::current_path(dir.path());  // the first entry's data moves away again
        while ((end = RARReadHeader(h, &header)) == ERAR_SUCCESS)
            codes.push_back(RARProcessFile(h, RAR_EXTRACT, dest.data(), nullptr));
        RARCloseArchive(h);

        EXPECT_EQ(codes, (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(end, ERAR_END_ARCHIVE);
        EXPECT_EQ(readFile(out + "/first"), std::string(2500, 'a'));
        EXPECT_EQ(readFile(out + "/third"), "c");
        // The directory ending up elsewhere shows the data callback ran and that extraction did
        // not rely on it.
        EXPECT_EQ(std::filesystem::current_path(), elsewhere.path());
        // The folder as the current directory named it when the set was opened.
        auto inFolder = [&](const std::string& v) { return (std::filesystem::canonical(dir.path()) / fileName(v)).string(); };
        // Every name is the full path in the set's folder, as resolved when the set was opened.
        // The last volume is asked for once, then notified, and the move to the first volume adds
        // no entry.
        EXPECT_EQ(namesHanded, (std::vector<std::pair<std::string, int>>{{inFolder(vols[1]), RAR_VOL_NOTIFY},
                                                                         {inFolder(vols[2]), RAR_VOL_NOTIFY},
                                                                         {inFolder(vols[3]), RAR_VOL_ASK},
                                                                         {inFolder(vols[3]), RAR_VOL_NOTIFY}}));
    }
}

// Both formats with both namings give four instances, each named by its format followed by
// OldNames or PartNames.
INSTANTIATE_TEST_SUITE_P(Namings, VolumeTest,
                         ::testing::Values(VolumeCase{Format::Rar4, false}, VolumeCase{Format::Rar4, true},
                                           VolumeCase{Format::Rar5, false}, VolumeCase{Format::Rar5, true}),
                         [](const auto& info) {
                             return std::string(formatName(info.param.format)) +
                                    (info.param.oldNaming ? "OldNames" : "PartNames");
                         });
