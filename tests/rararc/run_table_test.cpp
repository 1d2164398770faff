// Every path of the runs against the scripted library: the exact order of calls and events.
#include <gtest/gtest.h>

#include "fake_unrar.h"
#include "rararc.h"
#include "event_recorder.h"

using fake::Archive;
using fake::DataBlock;
using fake::Header;
using fake::Process;
using rararc::TRAR;

namespace {

// Which of the three runs a case calls. List returns nothing, so its cases have no result to
// compare.
enum class Run { Extract, Test, List };

// One table row: the script handed to the fake library, the exact log it must produce, and inputs
// the test body copies onto a fresh component.
struct RunCase {
    // Also the gtest instance name, through the generator at the end, so it must be unique and
    // contain only letters and digits.
    const char* title;
    Run run;
    // The script of the single archive served. openResult and givesHandle shape Open. flags and
    // firstVolume describe volumes and encrypted headers. Each header and process entry gives the
    // code, flags, scope, comment and callbacks the fake returns for that call.
    Archive archive;
    // Log notation. Open(name,mode) has mode 1 for Extract and Test and 0 for List.
    // ProcessFile(op,dir,null) has op 2 to extract, 1 to test, 0 to skip or list.
    // OnComment(n,text) carries the text length plus one, so "hello" gives 6. vol(...)=a and
    // data(n)=a show the answer returned to the library.
    std::vector<std::string> expected;
    // Extract and Test return false once any error was reported, even when the run goes on and
    // later entries succeed, as in the GoesOn cases.
    bool result = true;  // not looked at for List
    // An empty name makes every run report OnError(13), "File is not valid RAR archive", without
    // calling the library; the test body then expects ActiveArchive to stay null.
    std::string archiveName = "a.rar";
    // Goes to both FilesToExtract and FilesToTest. Matching is case blind, so "B.TXT" selects
    // "b.txt". Entries left out are skipped with op 0 and raise no event, and List ignores the
    // selection.
    std::vector<std::string> selection = {};
    // Even an empty list keeps the recorder's password handler.
    // ExtractEncryptedHeadersWithoutAnAnswer asks once and sets no password, so Open of the first
    // volume fails with 12.
    std::vector<std::string> passwords = {};  // the password handler's answers, in turn
    // OnWrongPassword's answers in turn, "" being Cancel; none: no handler.
    std::vector<std::string> again = {};
};

// Library flag for a volume that is not the first. The run then calls OpenFirstVolume right after
// SetChangeVolProc and reports the first volume's comment, not the one of the volume named.
constexpr unsigned kLater = RAR_ARCHIVE_VOLUME;
// With the first-volume flag also set, no OpenFirstVolume happens, as
// ExtractFirstVolumeIsUnchanged shows.
constexpr unsigned kFirst = RAR_ARCHIVE_VOLUME | RAR_ARCHIVE_FIRST_VOLUME;
// Encrypted headers. The password is asked for, with the archive name, right after Open and before
// SetChangeVolProc. OpenFirstVolume follows even without the volume flag.
constexpr unsigned kHidden = RAR_ARCHIVE_ENCRYPTED_HEADERS;

// A failing ReadHeader ends the run with OnError then Close. A failing ProcessFile gives OnExtract
// or OnTested with 0, then OnError. The run goes on for 12, 14, 16 and 22. It ends for 18 and 19,
// and for 12 or 16 when the scope is archive or target. A failing skip ends at once. A failed open
// closes before OnError, the reverse of failures during the run.
const RunCase cases[] = {
    {"ExtractEmptyName", Run::Extract, {}, {"OnError(13)"}, false, ""},
    {"ExtractOpenFailsWithHandle", Run::Extract, {.openResult = 15},
     {"Open(a.rar,1)", "Close", "OnError(15)"}, false},
    {"ExtractOpenFailsWithoutHandle", Run::Extract, {.openResult = 15, .givesHandle = false},
     {"Open(a.rar,1)", "OnError(15)"}, false},
    {"ExtractEmptyArchiveWithComment", Run::Extract, {.comment = "hello"},
     {"Open(a.rar,1)", "OnComment(6,hello)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "Close"},
     true},
    {"ExtractTwoEntries", Run::Extract, {.headers = {{.name = "a"}, {.name = "b"}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "ProcessFile(2,/dst,null)", "OnExtract(a,1)", "ReadHeader", "OnExtracting(b)", "ProcessFile(2,/dst,null)",
      "OnExtract(b,1)", "ReadHeader", "Close"},
     true},
    {"ExtractBrokenHeader", Run::Extract, {.headers = {{.name = "a"}, {.code = 12}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "ProcessFile(2,/dst,null)", "OnExtract(a,1)", "ReadHeader", "OnError(12)", "Close"},
     false},
    {"ExtractReadErrorOfAHeaderIsReported", Run::Extract, {.headers = {{.code = 18}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnError(18)", "Close"}, false},
    // A next volume that is no RAR file, of an unknown format, or missing and given up: the rest
    // of the archive is lost, and the run says so.
    {"ExtractNextVolumeNotAnArchive", Run::Extract, {.headers = {{.name = "a"}, {.code = 13}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "ProcessFile(2,/dst,null)", "OnExtract(a,1)", "ReadHeader", "OnError(13)", "Close"},
     false},
    {"ExtractNextVolumeOfAnUnknownFormat", Run::Extract, {.headers = {{.name = "a"}, {.code = 14}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "ProcessFile(2,/dst,null)", "OnExtract(a,1)", "ReadHeader", "OnError(14)", "Close"},
     false},
    {"ExtractNextVolumeGivenUp", Run::Extract,
     {.headers = {{.name = "a"}, {.code = 15, .callbacks = {fake::VolumeCall("a.part2.rar", RAR_VOL_ASK)}}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "ProcessFile(2,/dst,null)", "OnExtract(a,1)", "ReadHeader", "OnVolumeChange(a.part2.rar,0)",
      "vol(a.part2.rar,0)=1", "OnError(15)", "Close"},
     false},
    {"ExtractSelectsCaseBlind", Run::Extract, {.headers = {{.name = "a.txt"}, {.name = "b.txt"}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "ProcessFile(0,/dst,null)",
      "ReadHeader", "OnExtracting(b.txt)", "ProcessFile(2,/dst,null)", "OnExtract(b.txt,1)", "ReadHeader", "Close"},
     true, "a.rar", {"B.TXT", "c.txt"}},
    {"ExtractSelectionMatchingNothing", Run::Extract, {.headers = {{.name = "a"}, {.name = "b"}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "ProcessFile(0,/dst,null)",
      "ReadHeader", "ProcessFile(0,/dst,null)", "ReadHeader", "Close"},
     true, "a.rar", {"zzz"}},
    {"ExtractSkipFails", Run::Extract, {.headers = {{.name = "a"}, {.name = "b"}}, .processes = {{.code = 18}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "ProcessFile(0,/dst,null)",
      "OnError(18)", "Close"},
     false, "a.rar", {"zzz"}},
    {"ExtractBadDataGoesOn", Run::Extract, {.headers = {{.name = "a"}, {.name = "b"}}, .processes = {{.code = 12}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "ProcessFile(2,/dst,null)", "OnExtract(a,0)", "OnError(12)", "ReadHeader", "OnExtracting(b)",
      "ProcessFile(2,/dst,null)", "OnExtract(b,1)", "ReadHeader", "Close"},
     false},
    {"ExtractCreateErrorGoesOn", Run::Extract, {.headers = {{.name = "a"}, {.name = "b"}}, .processes = {{.code = 16}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "ProcessFile(2,/dst,null)", "OnExtract(a,0)", "OnError(16)", "ReadHeader", "OnExtracting(b)",
      "ProcessFile(2,/dst,null)", "OnExtract(b,1)", "ReadHeader", "Close"},
     false},
    {"ExtractCreateErrorOfTheTargetEnds", Run::Extract,
     {.headers = {{.name = "a"}, {.name = "b"}}, .processes = {{.code = 16, .scope = RAR_SCOPE_TARGET}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "ProcessFile(2,/dst,null)", "OnExtract(a,0)", "OnError(16)", "Close"},
     false},
    {"ExtractUnknownPackingGoesOn", Run::Extract,
     {.headers = {{.name = "a"}, {.name = "b"}}, .processes = {{.code = 14}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "ProcessFile(2,/dst,null)", "OnExtract(a,0)", "OnError(14)", "ReadHeader", "OnExtracting(b)",
      "ProcessFile(2,/dst,null)", "OnExtract(b,1)", "ReadHeader", "Close"},
     false},
    // The library's scope decides, not the code.
    {"ExtractBadDataOfTheArchiveEnds", Run::Extract,
     {.headers = {{.name = "a"}, {.name = "b"}}, .processes = {{.code = 12, .scope = RAR_SCOPE_ARCHIVE}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "ProcessFile(2,/dst,null)", "OnExtract(a,0)", "OnError(12)", "Close"},
     false},
    {"ExtractWriteErrorEnds", Run::Extract, {.headers = {{.name = "a"}, {.name = "b"}}, .processes = {{.code = 19}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "ProcessFile(2,/dst,null)", "OnExtract(a,0)", "OnError(19)", "Close"},
     false},
    {"ExtractWrongPasswordGoesOn", Run::Extract,
     {.headers = {{.name = "a", .flags = RHDF_ENCRYPTED}, {.name = "b"}}, .processes = {{.code = 22}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "OnReqPassword(a,)", "SetPassword(pw)", "ProcessFile(2,/dst,null)", "OnExtract(a,0)", "OnError(22)",
      "ReadHeader", "OnExtracting(b)", "ProcessFile(2,/dst,null)", "OnExtract(b,1)", "ReadHeader", "Close"},
     false, "a.rar", {}, {"pw"}},
    {"ExtractRefusedPasswordAskedAgainOnceAndKept", Run::Extract,
     {.headers = {{.name = "a", .flags = RHDF_ENCRYPTED, .check = 22},
                  {.name = "b", .flags = RHDF_ENCRYPTED, .check = 22}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "OnReqPassword(a,)", "SetPassword(pw)", "CheckPassword", "OnWrongPassword(a,pw)", "SetPassword(typed)",
      "ProcessFile(2,/dst,null)", "OnExtract(a,1)", "ReadHeader", "OnExtracting(b)", "OnReqPassword(b,typed)",
      "SetPassword(typed)", "ProcessFile(2,/dst,null)", "OnExtract(b,1)", "ReadHeader", "Close"},
     true, "a.rar", {}, {"pw"}, {"typed"}},
    {"ExtractRefusedPasswordCancelled", Run::Extract,
     {.headers = {{.name = "a", .flags = RHDF_ENCRYPTED, .check = 22},
                  {.name = "b", .flags = RHDF_ENCRYPTED, .check = 22}},
      .processes = {{.code = 22}, {.code = 22}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "OnReqPassword(a,)", "SetPassword(pw)", "CheckPassword", "OnWrongPassword(a,pw)",
      "ProcessFile(2,/dst,null)", "OnExtract(a,0)", "OnError(22)", "ReadHeader", "OnExtracting(b)",
      "OnReqPassword(b,pw)", "SetPassword(pw)", "ProcessFile(2,/dst,null)", "OnExtract(b,0)", "OnError(22)",
      "ReadHeader", "Close"},
     false, "a.rar", {}, {"pw"}, {""}},
    {"ExtractAcceptedPasswordAsksNothingMore", Run::Extract,
     {.headers = {{.name = "a", .flags = RHDF_ENCRYPTED}, {.name = "b", .flags = RHDF_ENCRYPTED}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)",
      "OnReqPassword(a,)", "SetPassword(pw)", "CheckPassword", "ProcessFile(2,/dst,null)", "OnExtract(a,1)",
      "ReadHeader", "OnExtracting(b)", "OnReqPassword(b,pw)", "SetPassword(pw)", "CheckPassword",
      "ProcessFile(2,/dst,null)", "OnExtract(b,1)", "ReadHeader", "Close"},
     true, "a.rar", {}, {"pw"}, {"unused"}},
    {"ExtractFirstVolumeIsUnchanged", Run::Extract, {.comment = "c", .flags = kFirst, .headers = {{.name = "a"}}},
     {"Open(a.rar,1)", "OnComment(2,c)", "SetChangeVolProc", "SetProcessDataProc", "ReadHeader",
      "OnExtracting(a)", "ProcessFile(2,/dst,null)", "OnExtract(a,1)", "ReadHeader", "Close"},
     true},
    {"ExtractLaterVolumeStartsAtTheFirst", Run::Extract,
     {.comment = "later", .flags = kLater, .firstVolume = {.comment = "first", .flags = kFirst},
      .headers = {{.name = "a"}}},
     {"Open(a.part3.rar,1)", "SetChangeVolProc", "OpenFirstVolume", "OnComment(6,first)", "SetProcessDataProc",
      "ReadHeader", "OnExtracting(a)", "ProcessFile(2,/dst,null)", "OnExtract(a,1)", "ReadHeader", "Close"},
     true, "a.part3.rar"},
    {"ExtractMissingFirstVolumeIsAskedFor", Run::Extract,
     {.flags = kLater,
      .firstVolume = {.flags = kFirst, .callbacks = {fake::VolumeCall("a.part1.rar", RAR_VOL_ASK)}},
      .headers = {{.name = "a"}}},
     {"Open(a.part2.rar,1)", "SetChangeVolProc", "OpenFirstVolume", "OnVolumeChange(a.part1.rar,0)",
      "vol(a.part1.rar,0)=1", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)", "ProcessFile(2,/dst,null)",
      "OnExtract(a,1)", "ReadHeader", "Close"},
     true, "a.part2.rar"},
    {"ExtractFirstVolumeGivenUp", Run::Extract,
     {.flags = kLater, .firstVolume = {.code = 15}, .headers = {{.name = "a"}}},
     {"Open(a.part2.rar,1)", "SetChangeVolProc", "OpenFirstVolume", "Close", "OnError(15)"}, false, "a.part2.rar"},
    {"ExtractEncryptedHeadersAskOnceBeforeTheFirstHeader", Run::Extract,
     {.flags = kHidden, .firstVolume = {.comment = "note", .flags = kHidden},
      .headers = {{.name = "a", .flags = RHDF_ENCRYPTED}}},
     {"Open(a.rar,1)", "OnReqPassword(a.rar,)", "SetPassword(pw)", "SetChangeVolProc", "OpenFirstVolume",
      "OnComment(5,note)", "SetProcessDataProc", "ReadHeader", "OnExtracting(a)", "OnReqPassword(a,pw)",
      "SetPassword(pw)", "ProcessFile(2,/dst,null)", "OnExtract(a,1)", "ReadHeader", "Close"},
     true, "a.rar", {}, {"pw"}},
    {"ExtractEncryptedHeadersWithAWrongPassword", Run::Extract,
     {.flags = kHidden, .firstVolume = {.code = 22}, .headers = {{.name = "a"}}},
     {"Open(a.rar,1)", "OnReqPassword(a.rar,)", "SetPassword(bad)", "SetChangeVolProc", "OpenFirstVolume", "Close",
      "OnError(22)"},
     false, "a.rar", {}, {"bad"}},
    {"ExtractEncryptedHeadersRefusedAskedAgain", Run::Extract,
     {.flags = kHidden, .firstVolume = {.flags = kHidden}, .check = 22, .headers = {{.name = "a"}}},
     {"Open(a.rar,1)", "OnReqPassword(a.rar,)", "SetPassword(bad)", "CheckPassword", "OnWrongPassword(a.rar,bad)",
      "SetPassword(typed)", "SetChangeVolProc", "OpenFirstVolume", "SetProcessDataProc", "ReadHeader",
      "OnExtracting(a)", "ProcessFile(2,/dst,null)", "OnExtract(a,1)", "ReadHeader", "Close"},
     true, "a.rar", {}, {"bad"}, {"typed"}},
    {"ExtractEncryptedHeadersWithoutAnAnswer", Run::Extract,
     {.flags = kHidden, .firstVolume = {.code = 12}, .headers = {{.name = "a"}}},
     {"Open(a.rar,1)", "OnReqPassword(a.rar,)", "SetChangeVolProc", "OpenFirstVolume", "Close", "OnError(12)"},
     false},

    {"TestEmptyName", Run::Test, {}, {"OnError(13)"}, false, ""},
    {"TestOpenFails", Run::Test, {.openResult = 13}, {"Open(a.rar,1)", "Close", "OnError(13)"}, false},
    {"TestAllPassWithoutData", Run::Test,
     {.comment = "arc", .headers = {{.name = "a", .comment = "entry"}, {.name = "b"}},
      .processes = {{.callbacks = {DataBlock(100)}}}},
     {"Open(a.rar,1)", "OnComment(4,arc)", "SetChangeVolProc", "ReadHeader", "OnTesting(a)",
      "ProcessFile(1,null,null)", "OnTested(a,1)", "ReadHeader", "OnTesting(b)", "ProcessFile(1,null,null)",
      "OnTested(b,1)", "ReadHeader", "Close"},
     true},
    {"TestBadDataGoesOn", Run::Test, {.headers = {{.name = "a"}, {.name = "b"}}, .processes = {{.code = 12}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "ReadHeader", "OnTesting(a)", "ProcessFile(1,null,null)",
      "OnTested(a,0)", "OnError(12)", "ReadHeader", "OnTesting(b)", "ProcessFile(1,null,null)", "OnTested(b,1)",
      "ReadHeader", "Close"},
     false},
    {"TestBrokenNextVolume", Run::Test, {.headers = {{.name = "a"}, {.code = 13}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "ReadHeader", "OnTesting(a)", "ProcessFile(1,null,null)",
      "OnTested(a,1)", "ReadHeader", "OnError(13)", "Close"},
     false},
    {"TestReadErrorEnds", Run::Test, {.headers = {{.name = "a"}, {.name = "b"}}, .processes = {{.code = 18}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "ReadHeader", "OnTesting(a)", "ProcessFile(1,null,null)",
      "OnTested(a,0)", "OnError(18)", "Close"},
     false},
    {"TestSelection", Run::Test, {.headers = {{.name = "a"}, {.name = "B"}, {.code = 12}}},
     {"Open(a.rar,1)", "SetChangeVolProc", "ReadHeader", "ProcessFile(0,null,null)", "ReadHeader", "OnTesting(B)",
      "ProcessFile(1,null,null)", "OnTested(B,1)", "ReadHeader", "OnError(12)", "Close"},
     false, "a.rar", {"b"}},
    {"TestLaterVolumeStartsAtTheFirst", Run::Test,
     {.flags = kLater, .firstVolume = {.flags = kFirst}, .headers = {{.name = "a"}}},
     {"Open(a.part2.rar,1)", "SetChangeVolProc", "OpenFirstVolume", "ReadHeader", "OnTesting(a)",
      "ProcessFile(1,null,null)", "OnTested(a,1)", "ReadHeader", "Close"},
     true, "a.part2.rar"},

    {"ListEmptyName", Run::List, {}, {"OnError(13)"}, true, ""},
    {"ListOpenFails", Run::List, {.openResult = 15}, {"Open(a.rar,0)", "Close", "OnError(15)"}},
    {"ListCommentsOfArchiveAndEntry", Run::List,
     {.comment = "archive", .headers = {{.name = "a"}, {.name = "b", .comment = "note"}, {.name = "c"}}},
     {"Open(a.rar,0)", "OnComment(8,archive)", "SetChangeVolProc", "ReadHeader", "OnListFile(a)",
      "ProcessFile(0,null,null)", "ReadHeader", "OnListFile(b)", "OnComment(5,note)", "ProcessFile(0,null,null)",
      "ReadHeader", "OnListFile(c)", "ProcessFile(0,null,null)", "ReadHeader", "Close"}},
    {"ListIgnoresSelection", Run::List, {.headers = {{.name = "a"}}},
     {"Open(a.rar,0)", "SetChangeVolProc", "ReadHeader", "OnListFile(a)", "ProcessFile(0,null,null)", "ReadHeader",
      "Close"},
     true, "a.rar", {"zzz"}},
    {"ListSkipFails", Run::List, {.headers = {{.name = "a"}, {.name = "b"}}, .processes = {{.code = 18}}},
     {"Open(a.rar,0)", "SetChangeVolProc", "ReadHeader", "OnListFile(a)", "ProcessFile(0,null,null)", "OnError(18)",
      "Close"}},
    {"ListBrokenHeader", Run::List, {.headers = {{.code = 12}}},
     {"Open(a.rar,0)", "SetChangeVolProc", "ReadHeader", "OnError(12)", "Close"}},
    {"ListBrokenNextVolume", Run::List, {.headers = {{.name = "a"}, {.code = 13}}},
     {"Open(a.rar,0)", "SetChangeVolProc", "ReadHeader", "OnListFile(a)", "ProcessFile(0,null,null)", "ReadHeader",
      "OnError(13)", "Close"}},
    {"ListEncryptedHeadersOfALaterVolume", Run::List,
     {.flags = kHidden, .firstVolume = {.flags = kHidden | kFirst}, .headers = {{.name = "a"}}},
     {"Open(a.part2.rar,0)", "OnReqPassword(a.part2.rar,)", "SetPassword(pw)", "SetChangeVolProc",
      "OpenFirstVolume", "ReadHeader", "OnListFile(a)", "ProcessFile(0,null,null)", "ReadHeader", "Close"},
     true, "a.part2.rar", {}, {"pw"}},
    {"ListFirstVolumeGivenUp", Run::List, {.flags = kLater, .firstVolume = {.code = 15}},
     {"Open(a.part2.rar,0)", "SetChangeVolProc", "OpenFirstVolume", "Close", "OnError(15)"}, true, "a.part2.rar"},
};

// Prints a case by its title in failure messages instead of dumping its bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.title; }

class RunTable : public testing::TestWithParam<RunCase> {};

// Each row gets a fresh component, so nothing carries over between rows. The run happens once,
// then the whole log, the result, the fake's open handles and ActiveArchive are compared.
TEST_P(RunTable, CallsAndEventsInOrder) {
    const RunCase& c = GetParam();
    fake::Reset({c.archive});
    vcl::TComponent form;
    TRAR& rar = form.Make<TRAR>();
    // The recorder writes each event into the same log the fake writes library calls to, which is
    // what lets expected interleave the two.
    EventRecorder recorder(rar, fake::Log());
    recorder.passwords.assign(c.passwords.begin(), c.passwords.end());
    // Installs OnWrongPassword only for rows that list answers. CheckPassword runs after
    // SetPassword only when that handler exists; compare ExtractWrongPasswordGoesOn with
    // ExtractAcceptedPasswordAsksNothingMore. A typed answer replaces the password and shows at
    // the next entry's ask. Cancel sets nothing, so ProcessFile runs with the refused password.
    if (!c.again.empty()) recorder.AnswerWrongPassword({c.again.begin(), c.again.end()});
    rar.ArchiveName = c.archiveName;
    // Extract rows show /dst in ProcessFile; Test and List pass null whatever this holds.
    rar.TargetDir = "/dst";
    vcl::TStringList selection;
    for (const auto& s : c.selection) selection.Add(s);
    // Both setters copy the list, so the local selection can go out of scope after this.
    rar.SetFilesToExtract(selection);
    rar.SetFilesToTest(selection);
    // Cleared so the final check proves this run set ActiveArchive, and that an empty name leaves
    // it unset.
    rararc::ActiveArchive = nullptr;

    // Stays true for List, whose result is never compared.
    bool result = true;
    switch (c.run) {
        case Run::Extract: result = rar.Extract(); break;
        // Test registers only the volume callback, so data blocks scripted for its entries raise
        // no OnProcessData. Entry comments go unreported, unlike in List, which gives them right
        // after OnListFile.
        case Run::Test: result = rar.Test(); break;
        case Run::List: rar.List(); break;
    }

    EXPECT_EQ(fake::Log(), c.expected);
    if (c.run != Run::List) {
        EXPECT_EQ(result, c.result);
    }
    // Every path, failed opens included, must release its handle. An open that fails without a
    // handle must not call Close.
    EXPECT_EQ(fake::OpenHandles(), 0);
    // Any run that reaches Open, even a failed one, leaves this component as ActiveArchive.
    EXPECT_EQ(rararc::ActiveArchive, c.archiveName.empty() ? nullptr : &rar);
}

// Names instances by title, so a failing row reads by its title rather than an index.
INSTANTIATE_TEST_SUITE_P(Runs, RunTable, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.title); });

}  // namespace
