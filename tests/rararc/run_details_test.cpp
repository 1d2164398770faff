// Behaviour within a run against the scripted library: passwords, Stop, data positions, volume
// prompts, nesting and exceptions from handlers.
#include <gtest/gtest.h>

#include <stdexcept>

#include "fake_unrar.h"
#include "rararc.h"
#include "event_recorder.h"

using fake::Archive;
using fake::DataBlock;
using fake::Header;
using fake::Process;
using fake::VolumeCall;
using rararc::TRAR;
using Lines = std::vector<std::string>;

namespace {

// Fixture for one component owned by a form. TearDown checks that the fake library has no open
// handles, so every test fails if any run leaves its archive open. That includes runs ended by a
// thrown exception.
class Run : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(fake::OpenHandles(), 0); }

    vcl::TComponent form;
    // The form owns the component, as StartsEmptyWithSortedListsItOwns checks, so it lives exactly
    // as long as the fixture.
    TRAR& rar = form.Make<TRAR>();
};

// Trace of the password log. The first ask answers "", so no SetPassword precedes a. The plain
// entry raises no ask. At b the text shown is still empty, and the answer "secret" is set. At c
// the ask shows "secret" and the same text is set again.
TEST_F(Run, PasswordKeptAcrossEntriesAndEmptyAnswerSetsNone) {
    fake::Reset({{.headers = {{.name = "a", .flags = RHDF_ENCRYPTED},
                              {.name = "plain"},
                              {.name = "b", .flags = RHDF_ENCRYPTED},
                              {.name = "c", .flags = RHDF_ENCRYPTED}}}});
    // The recorder installs a handler for every event. Clearing four of them afterwards keeps
    // those events out of the log, so only password asks and library calls remain.
    EventRecorder recorder(rar, fake::Log());
    recorder.passwords = {"", "secret"};  // the third ask keeps the text as it is
    rar.OnExtracting = nullptr;
    rar.OnExtract = nullptr;
    rar.OnVolumeChange = nullptr;
    rar.OnProcessData = nullptr;
    rar.ArchiveName = "a.rar";

    // Extract still succeeds because no scripted process fails, although entry a was processed
    // with no password set.
    EXPECT_TRUE(rar.Extract());

    EXPECT_EQ(fake::Log(), (Lines{"Open(a.rar,1)", "ReadHeader", "OnReqPassword(a,)", "ProcessFile(2,null,null)",
                                  "ReadHeader", "ProcessFile(2,null,null)", "ReadHeader", "OnReqPassword(b,)",
                                  "SetPassword(secret)", "ProcessFile(2,null,null)", "ReadHeader",
                                  "OnReqPassword(c,secret)", "SetPassword(secret)", "ProcessFile(2,null,null)",
                                  "ReadHeader", "Close"}));
}

// With no password handler, encrypted a is processed without any ask or SetPassword. Code 12, a
// CRC error, makes Test return false, but the run still goes on to b.
TEST_F(Run, EncryptedEntryWithoutPasswordHandlerIsProcessed) {
    fake::Reset({{.headers = {{.name = "a", .flags = RHDF_ENCRYPTED}, {.name = "b"}}, .processes = {{.code = 12}}}});
    rar.ArchiveName = "a.rar";

    EXPECT_FALSE(rar.Test());

    EXPECT_EQ(fake::Log(), (Lines{"Open(a.rar,1)", "ReadHeader", "ProcessFile(1,null,null)", "ReadHeader",
                                  "ProcessFile(1,null,null)", "ReadHeader", "Close"}));
}

// Two Test runs on the same component. The second ask shows an empty text again, so "first", given
// in the first run, is not carried over.
TEST_F(Run, PasswordTextStartsEmptyInEachRun) {
    EventRecorder recorder(rar, fake::Log());
    rar.ArchiveName = "a.rar";
    recorder.passwords = {"first"};
    fake::Reset({{.headers = {{.name = "a", .flags = RHDF_ENCRYPTED}}}, {.headers = {{.name = "a", .flags = RHDF_ENCRYPTED}}}});
    rar.Test();
    rar.Test();
    Lines asks;
    for (const auto& line : fake::Log())
        if (line.starts_with("OnReqPassword")) asks.push_back(line);
    EXPECT_EQ(asks, (Lines{"OnReqPassword(a,)", "OnReqPassword(a,)"}));
}

// One Stop case: the title, whether List or Extract is run, and the full log expected.
struct StopCase {
    const char* title;
    bool list;
    Lines expected;
};

// Lets gtest show a failing case by its title.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.title; }

class StopBeforeRun : public Run, public testing::WithParamInterface<StopCase> {};

// Stop set before the run still lets the first header be read, and List still reports it. No
// ProcessFile follows, and Stop is cleared when the run ends. Extract returns true because no
// error occurred.
TEST_P(StopBeforeRun, ReadsFirstHeaderThenCloses) {
    fake::Reset({{.headers = {{.name = "a"}, {.name = "b"}}}});
    EventRecorder recorder(rar, fake::Log());
    // Without these two handlers the component does not register SetChangeVolProc or
    // SetProcessDataProc, so neither call appears in the expected logs.
    rar.OnVolumeChange = nullptr;
    rar.OnProcessData = nullptr;
    rar.ArchiveName = "a.rar";
    rar.Stop = true;

    if (GetParam().list)
        rar.List();
    else
        EXPECT_TRUE(rar.Extract());

    EXPECT_EQ(fake::Log(), GetParam().expected);
    EXPECT_FALSE(rar.Stop);
}

// Open mode is 1 for Extract and 0 for List.
const StopCase stopCases[] = {
    {"Extract", false, {"Open(a.rar,1)", "ReadHeader", "Close"}},
    {"List", true, {"Open(a.rar,0)", "ReadHeader", "OnListFile(a)", "Close"}},
};

// Test names come from the titles, so titles must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Runs, StopBeforeRun, testing::ValuesIn(stopCases),
                         [](const auto& info) { return std::string(info.param.title); });

// Stop set in OnExtract of a ends the run at the next header, and b is never processed. Code 16
// from a, a file create error, still makes Extract return false, and Stop is reset afterwards.
TEST_F(Run, StopDuringEntryEndsAfterNextHeaderKeepingFailure) {
    fake::Reset({{.headers = {{.name = "a"}, {.name = "b"}, {.name = "c"}}, .processes = {{.code = 16}}}});
    rar.ArchiveName = "a.rar";
    rar.OnExtract = [&](vcl::TObject*, const RARHeaderData&, bool) { rar.Stop = true; };

    EXPECT_FALSE(rar.Extract());

    EXPECT_EQ(fake::Log(), (Lines{"Open(a.rar,1)", "ReadHeader", "ProcessFile(2,null,null)", "ReadHeader", "Close"}));
    EXPECT_FALSE(rar.Stop);
}

// Stop set in the last entry's OnExtract is never checked, because the next ReadHeader finds the
// end. Stop therefore stays true and stops the next run before its first entry. The log is cleared
// by hand because both runs share it.
TEST_F(Run, StopNotReachedStaysForTheNextRun) {
    fake::Reset({{.headers = {{.name = "a"}}}, {.headers = {{.name = "a"}}}});
    rar.ArchiveName = "a.rar";
    rar.OnExtract = [&](vcl::TObject*, const RARHeaderData&, bool) { rar.Stop = true; };
    EXPECT_TRUE(rar.Extract());
    EXPECT_TRUE(rar.Stop);
    rar.OnExtract = nullptr;
    fake::Log().clear();
    EXPECT_TRUE(rar.Extract());
    EXPECT_EQ(fake::Log(), (Lines{"Open(a.rar,1)", "ReadHeader", "Close"}));
}

// The position is a running total within one entry and restarts at each entry: 100, 200, 250, then
// 30, 35. data(n)=1 logs the recorder's default answer handed back to the library.
TEST_F(Run, PositionCountsBlocksOfEachEntry) {
    fake::Reset({{.headers = {{.name = "a"}, {.name = "b"}},
                  .processes = {{.callbacks = {DataBlock(100), DataBlock(100), DataBlock(50)}},
                                {.callbacks = {DataBlock(30), DataBlock(5)}}}}});
    EventRecorder recorder(rar, fake::Log());
    rar.OnExtracting = nullptr;
    rar.OnExtract = nullptr;
    rar.OnVolumeChange = nullptr;
    rar.ArchiveName = "a.rar";

    EXPECT_TRUE(rar.Extract());

    EXPECT_EQ(fake::Log(),
              (Lines{"Open(a.rar,1)", "SetProcessDataProc", "ReadHeader", "ProcessFile(2,null,null)",
                     "OnProcessData(100,100)", "data(100)=1", "OnProcessData(100,200)", "data(100)=1",
                     "OnProcessData(50,250)", "data(50)=1", "ReadHeader", "ProcessFile(2,null,null)",
                     "OnProcessData(30,30)", "data(30)=1", "OnProcessData(5,35)", "data(5)=1", "ReadHeader", "Close"}));
}

// Three blocks of 2^30 bytes reach a position of 3221225472, beyond the int range, so the position
// must be summed in 64 bits. 2LL keeps the expected products from overflowing int as well.
TEST_F(Run, PositionPassesTwoGibibytes) {
    constexpr int gib = 1 << 30;
    fake::Reset({{.headers = {{.name = "big"}},
                  .processes = {{.callbacks = {DataBlock(gib), DataBlock(gib), DataBlock(gib)}}}}});
    std::vector<std::int64_t> positions;
    rar.OnProcessData = [&](vcl::TObject*, unsigned char*, int, std::int64_t position) {
        positions.push_back(position);
        return 1;
    };
    rar.ArchiveName = "a.rar";
    rar.Extract();
    EXPECT_EQ(positions, (std::vector<std::int64_t>{gib, 2LL * gib, 3LL * gib}));
}

// The handlers' answers reach the library as they are. The notify from ReadHeader gets 1, the data
// block gets 7, the first ask gets 1 and the second gets -1. Code 15, a file open error, then ends
// the run straight at Close, and Extract returns false.
TEST_F(Run, HandlerAnswersGoBackToTheLibrary) {
    fake::Reset({{.headers = {{.name = "a", .callbacks = {VolumeCall("a.r00", RAR_VOL_NOTIFY)}}},
                  .processes = {{.code = 15,
                                 .callbacks = {DataBlock(10), VolumeCall("a.r01", RAR_VOL_ASK),
                                               VolumeCall("a.r01", RAR_VOL_ASK)}}}}});
    const char* seenName = nullptr;
    int volumes = 0;
    rar.OnVolumeChange = [&](vcl::TObject* sender, char* name, int mode) {
        EXPECT_EQ(sender, &rar);
        seenName = name;
        return mode == RAR_VOL_NOTIFY ? 1 : (++volumes == 1 ? 1 : -1);
    };
    rar.OnProcessData = [&](vcl::TObject*, unsigned char*, int, std::int64_t) { return 7; };
    rar.ArchiveName = "a.rar";

    EXPECT_FALSE(rar.Extract());

    // Compares pointers: the handler receives the library's own name buffer, not a copy.
    EXPECT_EQ(seenName, fake::LastVolumeName());
    EXPECT_EQ(fake::Log(), (Lines{"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader",
                                  "vol(a.r00,1)=1", "ProcessFile(2,null,null)", "data(10)=7", "vol(a.r01,0)=1",
                                  "vol(a.r01,0)=-1", "Close"}));
}

// TargetDir is read once when the run starts, so changing it inside OnExtracting leaves both
// ProcessFile calls with /first.
TEST_F(Run, TargetDirTakenAtStart) {
    fake::Reset({{.headers = {{.name = "a"}, {.name = "b"}}}});
    rar.ArchiveName = "a.rar";
    rar.TargetDir = "/first";
    rar.OnExtracting = [&](vcl::TObject*, const RARHeaderData&) { rar.TargetDir = "/second"; };

    rar.Extract();

    EXPECT_EQ(fake::Log(), (Lines{"Open(a.rar,1)", "ReadHeader", "ProcessFile(2,/first,null)", "ReadHeader",
                                  "ProcessFile(2,/first,null)", "ReadHeader", "Close"}));
}

// A drive prefix is dropped and backslashes become slashes, with case kept. Both the archive name
// and TargetDir are converted this way for every run kind.
TEST_F(Run, WindowsNamesReachTheLibraryNative) {
    fake::Reset({{.headers = {{.name = "a"}}}, {}});
    rar.ArchiveName = "c:\\!\\A.RAR";
    rar.TargetDir = "C:\\rartest1";
    rar.Extract();
    rar.List();
    EXPECT_EQ(fake::Log(), (Lines{"Open(/!/A.RAR,1)", "ReadHeader", "ProcessFile(2,/rartest1,null)", "ReadHeader",
                                  "Close", "Open(/!/A.RAR,0)", "ReadHeader", "Close"}));
}

// Fields such as the high size word and the flags reach the handler exactly as the library filled
// them.
TEST_F(Run, RecordsReachHandlersUnchanged) {
    fake::Reset({{.headers = {{.name = "huge", .flags = RHDF_SOLID, .unpSize = 5, .unpSizeHigh = 2}}}});
    RARHeaderData seen{};
    rar.OnExtracting = [&](vcl::TObject*, const RARHeaderData& h) { seen = h; };
    rar.ArchiveName = "a.rar";
    rar.Extract();
    EXPECT_STREQ(seen.FileName, "huge");
    EXPECT_EQ(seen.Flags, unsigned{RHDF_SOLID});
    EXPECT_EQ(seen.UnpSize, 5u);
    EXPECT_EQ(seen.UnpSizeHigh, 2u);
}

// OnExtract of outer1 runs a whole inner Extract on a second component. Data callbacks are routed
// by sender, so the inner block counts as "inner 3". Outer2's block afterwards still reaches the
// outer component with its own position of 8.
TEST_F(Run, NestedRunGivesActiveArchiveBack) {
    fake::Reset({{.headers = {{.name = "outer1"}, {.name = "outer2"}},
                  .processes = {{}, {.callbacks = {DataBlock(8)}}}},
                 {.headers = {{.name = "inner"}}, .processes = {{.callbacks = {DataBlock(3)}}}}});
    TRAR& inner = form.Make<TRAR>();
    std::vector<std::string> seen;
    auto data = [&](vcl::TObject* sender, unsigned char*, int, std::int64_t position) {
        seen.push_back((sender == &rar ? "outer " : "inner ") + std::to_string(position));
        return 1;
    };
    rar.OnProcessData = data;
    inner.OnProcessData = data;
    rar.OnExtract = [&](vcl::TObject*, const RARHeaderData& h, bool) {
        if (std::string(h.FileName) == "outer1") {
            EXPECT_TRUE(inner.Extract());
        }
    };
    rar.ArchiveName = "outer.rar";
    inner.ArchiveName = "inner.rar";
    // Cleared so the final check proves the outer run set ActiveArchive back after the nested run.
    rararc::ActiveArchive = nullptr;

    EXPECT_TRUE(rar.Extract());

    EXPECT_EQ(seen, (Lines{"inner 3", "outer 8"}));
    EXPECT_EQ(rararc::ActiveArchive, &rar);
}

// ActiveArchive is not cleared when a run ends; it keeps pointing at whichever component ran last.
TEST_F(Run, LatestRunStaysActive) {
    fake::Reset({{}, {}});
    TRAR& other = form.Make<TRAR>();
    rar.ArchiveName = "a.rar";
    other.ArchiveName = "b.rar";
    rar.Extract();
    other.List();
    EXPECT_EQ(rararc::ActiveArchive, &other);
}

// One throwing case: arm installs the throwing handler, and expected is the log up to Close.
struct Thrower {
    const char* title;
    void (*arm)(TRAR&);
    Lines expected;
};

[[noreturn]] void Fail() { throw std::runtime_error("handler failed"); }

// A throw in OnExtracting skips ProcessFile entirely. A throw in a data or volume callback is
// answered with -1 to the library. A throw in OnError comes after OnExtract of a. In every case
// Close runs before the exception propagates.
const Thrower throwers[] = {
    {"Extracting", [](TRAR& r) { r.OnExtracting = [](vcl::TObject*, const RARHeaderData&) { Fail(); }; },
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "Close"}},
    {"ProcessData",
     [](TRAR& r) { r.OnProcessData = [](vcl::TObject*, unsigned char*, int, std::int64_t) -> int { Fail(); }; },
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "ProcessFile(2,null,null)",
      "data(10)=-1", "Close"}},
    {"VolumeChange", [](TRAR& r) { r.OnVolumeChange = [](vcl::TObject*, char*, int) -> int { Fail(); }; },
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "ProcessFile(2,null,null)",
      "data(10)=1", "vol(a.r00,0)=-1", "Close"}},
    {"Error", [](TRAR& r) { r.OnError = [](vcl::TObject*, int) { Fail(); }; },
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "ProcessFile(2,null,null)",
      "data(10)=1", "vol(a.r00,0)=1", "Close"}},
};

void PrintTo(const Thrower& t, std::ostream* os) { *os << t.title; }

class ThrowingHandler : public Run, public testing::WithParamInterface<Thrower> {};

// The default data and volume handlers answer 1; arm runs after them so it can replace one. Only
// the Error case gets as far as OnExtract.
TEST_P(ThrowingHandler, ClosesTheArchiveAndPropagates) {
    fake::Reset({{.headers = {{.name = "a"}, {.name = "b"}},
                  .processes = {{.code = 12, .callbacks = {DataBlock(10), VolumeCall("a.r00", RAR_VOL_ASK)}}}}});
    rar.OnProcessData = [](vcl::TObject*, unsigned char*, int, std::int64_t) { return 1; };
    rar.OnVolumeChange = [](vcl::TObject*, char*, int) { return 1; };
    int extracted = 0;
    rar.OnExtract = [&](vcl::TObject*, const RARHeaderData&, bool) { ++extracted; };
    GetParam().arm(rar);
    rar.ArchiveName = "a.rar";

    EXPECT_THROW(rar.Extract(), std::runtime_error);

    EXPECT_EQ(fake::Log(), GetParam().expected);
    EXPECT_EQ(extracted, std::string(GetParam().title) == "Error" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Handlers, ThrowingHandler, testing::ValuesIn(throwers),
                         [](const auto& info) { return std::string(info.param.title); });

// The inner run's exception is caught inside the outer OnExtracting. The outer run goes on with
// its data still routed to the outer component, and Extract returns true. TearDown also checks
// that the inner archive was closed.
TEST_F(Run, ThrowingHandlerOfNestedRunRestoresOuter) {
    fake::Reset({{.headers = {{.name = "a"}}, .processes = {{.callbacks = {DataBlock(4)}}}},
                 {.headers = {{.name = "x"}}}});
    TRAR& inner = form.Make<TRAR>();
    inner.ArchiveName = "inner.rar";
    inner.OnExtracting = [](vcl::TObject*, const RARHeaderData&) { Fail(); };
    rar.ArchiveName = "a.rar";
    int outerBlocks = 0;
    rar.OnProcessData = [&](vcl::TObject* sender, unsigned char*, int, std::int64_t) {
        outerBlocks += sender == &rar;
        return 1;
    };
    rar.OnExtracting = [&](vcl::TObject*, const RARHeaderData&) { EXPECT_THROW(inner.Extract(), std::runtime_error); };

    EXPECT_TRUE(rar.Extract());

    EXPECT_EQ(outerBlocks, 1);
}

// SetFilesToExtract copies the given list, so adding "c" later leaves the count at 2. Sorting and
// Find are case blind: "A" is found as "a" at index 0. FilesToTest is separate and stays empty.
TEST(RARComponent, StartsEmptyWithSortedListsItOwns) {
    vcl::TComponent form;
    TRAR& rar = form.Make<TRAR>();
    EXPECT_EQ(rar.Owner(), &form);
    EXPECT_TRUE(rar.ArchiveName.empty());
    EXPECT_TRUE(rar.TargetDir.empty());
    EXPECT_FALSE(rar.Stop);
    EXPECT_TRUE(rar.FilesToExtract().Sorted());
    EXPECT_TRUE(rar.FilesToTest().Sorted());

    vcl::TStringList given;
    given.Add("b");
    given.Add("A");
    rar.SetFilesToExtract(given);
    given.Add("c");
    int index = -1;
    EXPECT_EQ(rar.FilesToExtract().Count(), 2);
    EXPECT_TRUE(rar.FilesToExtract().Find("a", index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(rar.FilesToTest().Count(), 0);
}

struct ErrorTextCase {
    int code;
    const char* text;
};

// Codes 10 to 20 have their own texts; anything outside that range, such as 0, 9, 21 or -1, falls
// back to "Unknown error".
TEST(RARErrorText, ByCode) {
    const ErrorTextCase table[] = {
        {0, "Unknown error"},
        {9, "Unknown error"},
        {10, "End of archive"},
        {11, "Not enough memory to initialize data structures"},
        {12, "CRC error, data damaged"},
        {13, "File is not valid RAR archive"},
        {14, "Unknown comment format"},
        {15, "File open error"},
        {16, "File create error"},
        {17, "File close error"},
        {18, "Read error"},
        {19, "Write error"},
        {20, "Buffer is too small for comment"},
        {21, "Unknown error"},
        {-1, "Unknown error"},
    };
    // Streaming the code adds it to the failure message, so a failing row can be identified.
    for (const auto& c : table) EXPECT_EQ(TRAR::GetErrorText(c.code), c.text) << c.code;
}

}  // namespace
