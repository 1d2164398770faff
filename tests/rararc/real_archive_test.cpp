// TRAR over the real library, on archives written for each case.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "rar_writer.h"
#include "rararc.h"
#include "event_recorder.h"
#include "test_support.h"
#include "unwritable_dir.h"

namespace fs = std::filesystem;
using rararc::TRAR;
using rartest::ArchiveLayout;
using rartest::Format;
using Lines = std::vector<std::string>;

namespace {

using rartest::listTree;
using rartest::readFile;
using rartest::TempDir;

// A component with all its events recorded, and a folder for its archives and targets.
template <class Param>
class ComponentTest : public testing::TestWithParam<Param> {
protected:
    TempDir dir;
    vcl::TComponent form;
    // Members are built in declaration order: form exists before Make creates the TRAR it holds.
    TRAR& rar = form.Make<TRAR>();
    Lines log;
    // Built last, once rar and log exist; it sets every event, and single tests then clear or
    // replace the ones they do not want.
    EventRecorder recorder{rar, log};
};

class RealArchive : public ComponentTest<Format> {
protected:
    // Sets the format from the test parameter, writes t.rar in the test's folder and returns the
    // first volume's path.
    std::string Write(ArchiveLayout layout) {
        layout.format = GetParam();
        return rartest::writeArchive(dir / "t.rar", layout).front();
    }
};

TEST_P(RealArchive, ExtractsSelectedEntriesCaseBlind) {
    rar.ArchiveName = Write({.entries = {{.name = "ReadMe.TXT", .data = "r"},
                                         {.name = "a.bin", .data = "aa"},
                                         {.name = "b.txt", .data = "bbb"}}});
    rar.TargetDir = dir / "out";
    vcl::TStringList selection;
    selection.Add("readme.txt");
    selection.Add("B.TXT");
    rar.SetFilesToExtract(selection);

    EXPECT_TRUE(rar.Extract());

    // OnProcessData gets block size and position: the one-byte ReadMe.TXT gives (1,1), and the
    // three-byte b.txt gives (3,3).
    EXPECT_EQ(log, (Lines{"OnExtracting(ReadMe.TXT)", "OnProcessData(1,1)", "OnExtract(ReadMe.TXT,1)",
                          "OnExtracting(b.txt)", "OnProcessData(3,3)", "OnExtract(b.txt,1)"}));
    EXPECT_EQ(listTree(dir / "out"), (Lines{"ReadMe.TXT", "b.txt"}));
    EXPECT_EQ(readFile(dir / "out/b.txt"), "bbb");
}

// One way an entry cannot be written: directoryInTheWay puts a folder at the entry's path;
// otherwise the name itself points outside the target.
struct Blocked {
    const char* title;
    std::string name;
    bool directoryInTheWay;
};

// Makes gtest show the parameter by its title.
void PrintTo(const Blocked& b, std::ostream* os) { *os << b.title; }

class FileNotCreated : public ComponentTest<std::tuple<Format, Blocked>> {};

// The blocked entry fails with OnExtract(…,0) and one OnError, then b.txt is still extracted; the
// run as a whole returns false.
TEST_P(FileNotCreated, ReportsCreateErrorAndGoesOn) {
    const auto& [format, blocked] = GetParam();
    rar.OnProcessData = nullptr;
    // Creating keep below the name leaves a non-empty folder where the file would go.
    if (blocked.directoryInTheWay) fs::create_directories(dir / ("out/" + blocked.name + "/keep"));
    rar.ArchiveName = rartest::writeArchive(
        dir / "t.rar", {.format = format, .entries = {{.name = blocked.name, .data = "x"}, {.name = "b.txt", .data = "b"}}})
                          .front();
    rar.TargetDir = dir / "out";

    EXPECT_FALSE(rar.Extract());

    EXPECT_EQ(log, (Lines{"OnExtracting(" + blocked.name + ")", "OnExtract(" + blocked.name + ",0)", "OnError(16)",
                          "OnExtracting(b.txt)", "OnExtract(b.txt,1)"}));
    EXPECT_EQ(readFile(dir / "out/b.txt"), "b");
    // evil.txt would land beside out if the ../ were followed; its absence shows the name was
    // refused.
    EXPECT_FALSE(fs::exists(dir / "evil.txt"));
}

const Blocked blockers[] = {
    {"DirectoryInTheWay", "a.txt", true},
    {"NameLeavingTheTarget", "../evil.txt", false},
};

// Runs each blocker under both formats, naming each case by formatName followed by the title.
INSTANTIATE_TEST_SUITE_P(Formats, FileNotCreated,
                         testing::Combine(testing::Values(Format::Rar4, Format::Rar5), testing::ValuesIn(blockers)),
                         [](const auto& info) {
                             return std::string(rartest::formatName(std::get<0>(info.param))) +
                                    std::get<1>(info.param).title;
                         });

// With the entry events cleared, only comment events remain: one for Extract and one for Test.
// Size 14 is the length of "Welcome aboard", counted without a terminator.
TEST_P(RealArchive, ArchiveCommentReachesExtractAndTest) {
    rar.ArchiveName = Write({.entries = {{.name = "a", .data = "1"}}, .comment = "Welcome aboard"});
    rar.TargetDir = dir / "out";
    rar.OnExtracting = nullptr;
    rar.OnExtract = nullptr;
    rar.OnProcessData = nullptr;
    rar.OnTesting = nullptr;
    rar.OnTested = nullptr;

    EXPECT_TRUE(rar.Extract());
    EXPECT_TRUE(rar.Test());

    EXPECT_EQ(log, (Lines{"OnComment(14,Welcome aboard)", "OnComment(14,Welcome aboard)"}));
}

// The bad CRC fails entry a, but testing goes on to b; Test writes nothing, so out is never
// created.
TEST_P(RealArchive, TestGoesOnAfterDamagedEntry) {
    rar.ArchiveName = Write({.entries = {{.name = "a", .data = "damaged", .badCrc = true}, {.name = "b", .data = "good"}}});
    rar.TargetDir = dir / "out";

    EXPECT_FALSE(rar.Test());

    EXPECT_EQ(log, (Lines{"OnTesting(a)", "OnTested(a,0)", "OnError(12)", "OnTesting(b)", "OnTested(b,1)"}));
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// Named by its last volume, the set is still read from its first.
TEST_P(RealArchive, ExtractsAcrossVolumes) {
    const std::string data = "0123456789abcdefghijklmnopqrstuvwxyz";
    // A 16-byte volume size splits the 36-character text into three volumes, as the ASSERT checks.
    ArchiveLayout layout{.format = GetParam(), .entries = {{.name = "long.txt", .data = data}}, .volumeSize = 16};
    Lines volumes = rartest::writeArchive(dir / "v.rar", layout);
    ASSERT_EQ(volumes.size(), 3u);
    rar.OnExtracting = nullptr;
    rar.OnExtract = nullptr;
    rar.OnProcessData = nullptr;
    // Opens first by the first volume and then by the last; both runs must ask for volumes 2 and 3
    // in order with mode 1 and rebuild the whole text.
    for (std::size_t named : {0u, 2u}) {
        SCOPED_TRACE(volumes[named]);
        log.clear();
        rar.ArchiveName = volumes[named];
        rar.TargetDir = dir / ("out" + std::to_string(named));

        EXPECT_TRUE(rar.Extract());

        EXPECT_EQ(log, (Lines{"OnVolumeChange(" + volumes[1] + ",1)", "OnVolumeChange(" + volumes[2] + ",1)"}));
        EXPECT_EQ(readFile(rar.TargetDir + "/long.txt"), data);
    }
}

// With part 2 removed and volumeAnswer -1, the mode 0 request for it is refused: long.txt fails,
// one OnError ends the run, and next is never reached.
TEST_P(RealArchive, MissingVolumeGivenUpEndsTheRun) {
    ArchiveLayout layout{.format = GetParam(),
                     .entries = {{.name = "long.txt", .data = std::string(40, 'z')}, {.name = "next", .data = "n"}},
                     .volumeSize = 16};
    Lines volumes = rartest::writeArchive(dir / "v.rar", layout);
    fs::remove(volumes[1]);
    rar.ArchiveName = volumes[0];
    rar.TargetDir = dir / "out";
    rar.OnProcessData = nullptr;
    recorder.volumeAnswer = -1;

    EXPECT_FALSE(rar.Extract());

    EXPECT_EQ(log, (Lines{"OnExtracting(long.txt)", "OnVolumeChange(" + volumes[1] + ",0)", "OnExtract(long.txt,0)",
                          "OnError(15)"}));
}

// The exception passes out of Extract through the library's callback, and the log stops at
// OnExtracting(a). The second run shows that both component and library work again and extract
// both entries from the start.
TEST_P(RealArchive, ExceptionFromDataHandlerLeavesTheRunAndTheLibrary) {
    rar.ArchiveName = Write({.entries = {{.name = "a", .data = "abc"}, {.name = "b", .data = "def"}}});
    rar.TargetDir = dir / "out";
    rar.OnProcessData = [](vcl::TObject*, unsigned char*, int, std::int64_t) -> int {
        throw std::runtime_error("handler failed");
    };
    EXPECT_THROW(rar.Extract(), std::runtime_error);
    EXPECT_EQ(log, (Lines{"OnExtracting(a)"}));

    rar.OnProcessData = nullptr;
    log.clear();
    EXPECT_TRUE(rar.Extract());
    EXPECT_EQ(log, (Lines{"OnExtracting(a)", "OnExtract(a,1)", "OnExtracting(b)", "OnExtract(b,1)"}));
}

// A part 2 that is no RAR volume, of a later format, empty, or missing and given up: the entry of
// part 1 is extracted, then the run reports what stopped it and fails.
struct BrokenPart {
    const char* title;
    const char* bytes;  // null: the part is missing
    int code;
};

void PrintTo(const BrokenPart& b, std::ostream* os) { *os << b.title; }

class BrokenNextVolume : public ComponentTest<std::tuple<Format, BrokenPart>> {};

// a.txt fits in part 1 and is extracted; the broken part 2 then ends the run with the parameter's
// code. Only a missing part leads to OnVolumeChange, which volumeAnswer -1 refuses.
TEST_P(BrokenNextVolume, IsReportedAndFailsTheRun) {
    const auto& [format, part] = GetParam();
    rar.OnProcessData = nullptr;
    recorder.volumeAnswer = -1;
    ArchiveLayout layout{.format = format,
                         .entries = {{.name = "a.txt", .data = "first part"}, {.name = "b.txt", .data = "second"}},
                         .volumeSize = 10};
    Lines volumes = rartest::writeArchive(dir / "a.rar", layout);
    ASSERT_GE(volumes.size(), 2u);
    // Part 2 is overwritten with the parameter's bytes or deleted after the whole set was written.
    if (part.bytes)
        rartest::writeFile(volumes[1], part.bytes);
    else
        fs::remove(volumes[1]);
    rar.ArchiveName = volumes[0];
    rar.TargetDir = dir / "out";

    EXPECT_FALSE(rar.Extract());

    Lines expected = {"OnExtracting(a.txt)", "OnExtract(a.txt,1)"};
    if (!part.bytes) expected.push_back("OnVolumeChange(" + volumes[1] + ",0)");
    expected.push_back("OnError(" + std::to_string(part.code) + ")");
    EXPECT_EQ(log, expected);
    EXPECT_EQ(listTree(dir / "out"), Lines{"a.txt"});

    log.clear();
    // Test must fail too and end on the same error code, whatever events come before it.
    EXPECT_FALSE(rar.Test());
    EXPECT_EQ(log.back(), "OnError(" + std::to_string(part.code) + ")");
}

// Each broken part is paired with the code the run must report; a missing part is reported only
// after its volume request is refused.
const BrokenPart brokenParts[] = {
    {"NotAnArchive", "this is not a RAR volume\nthis is not a RAR volume\n", ERAR_BAD_ARCHIVE},
    {"Empty", "", ERAR_BAD_ARCHIVE},
    {"LaterFormat", "Rar!\x1a\x07\x02 a format after 5.0", ERAR_UNKNOWN_FORMAT},
    {"MissingAndGivenUp", nullptr, ERAR_EOPEN},
};

INSTANTIATE_TEST_SUITE_P(Parts, BrokenNextVolume,
                         testing::Combine(testing::Values(Format::Rar4, Format::Rar5), testing::ValuesIn(brokenParts)),
                         [](const auto& info) {
                             return std::string(rartest::formatName(std::get<0>(info.param))) +
                                    std::get<1>(info.param).title;
                         });

// A target that cannot take the install: one error, and the run ends there.
struct DeadTarget {
    const char* title;
    rartest::UnwritableDir::Fault fault;
    int code;
};

void PrintTo(const DeadTarget& t, std::ostream* os) { *os << t.title; }

class TargetFault : public ComponentTest<DeadTarget> {};

// Although twenty entries are packed, the failure at f0 must end the run: no event is logged for
// f1 onward.
TEST_P(TargetFault, EndsTheRunAfterOneError) {
    rar.OnProcessData = nullptr;
    ArchiveLayout layout;
    for (int i = 0; i < 20; ++i) layout.entries.push_back({.name = "f" + std::to_string(i), .data = std::string(9000, 'x')});
    rar.ArchiveName = rartest::writeArchive(dir / "t.rar", layout).front();
    rar.TargetDir = dir / "out";
    fs::create_directory(rar.TargetDir);
    // UnwritableDir puts the fault on the target; if the system cannot set it up, the case is
    // skipped with its reason.
    rartest::UnwritableDir target(rar.TargetDir, GetParam().fault);
    if (!target.ready()) GTEST_SKIP() << target.why();

    EXPECT_FALSE(rar.Extract());

    EXPECT_EQ(log, (Lines{"OnExtracting(f0)", "OnExtract(f0,0)", "OnError(" + std::to_string(GetParam().code) + ")"}));
}

const DeadTarget deadTargets[] = {
    {"ReadOnly", rartest::UnwritableDir::Fault::ReadOnly, ERAR_ECREATE},
    {"NoRoomForAName", rartest::UnwritableDir::Fault::NoInodes, ERAR_ECREATE},
    {"NoSpaceForData", rartest::UnwritableDir::Fault::NoSpace, ERAR_EWRITE},
    {"NotAFolder", rartest::UnwritableDir::Fault::NotAFolder, ERAR_ECREATE},
};

INSTANTIATE_TEST_SUITE_P(Targets, TargetFault, testing::ValuesIn(deadTargets),
                         [](const auto& info) { return std::string(info.param.title); });

INSTANTIATE_TEST_SUITE_P(Formats, RealArchive, testing::Values(Format::Rar4, Format::Rar5),
                         [](const auto& info) { return std::string(rartest::formatName(info.param)); });

// A RAR 4 archive with one entry comment: the archive comment comes first, and b's comment follows
// its OnListFile. Sizes 7 and 4 are the texts' lengths.
TEST(RealArchiveList, ArchiveCommentThenEntryComment) {
    TempDir dir;
    vcl::TComponent form;
    TRAR& rar = form.Make<TRAR>();
    Lines log;
    EventRecorder recorder(rar, log);
    rar.ArchiveName = rartest::writeArchive(dir / "t.rar", {.format = Format::Rar4,
                                                            .entries = {{.name = "a", .data = "1"},
                                                                        {.name = "b", .data = "2", .comment = "note"},
                                                                        {.name = "c", .data = "3"}},
                                                            .comment = "archive"})
                          .front();
    rar.List();

    EXPECT_EQ(log, (Lines{"OnComment(7,archive)", "OnListFile(a)", "OnListFile(b)", "OnComment(4,note)",
                          "OnListFile(c)"}));
}

}  // namespace
