// Names, links, copies and sizes that try to leave the destination directory or to read what
// was there before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;
namespace fs = std::filesystem;

namespace {

// A name from the archive, the code its extraction must return, and where its data must land.
struct NameCase {
    const char* name;
    int code;
    const char* landsAt;  // below the destination; null when refused
};

// Names with ".." parts that climb above the destination are refused. Leading roots, drive
// letters, UNC prefixes and "." parts are stripped, so "C:\\win\\evil.txt" lands at
// "win/evil.txt". "/" and ".." leave no name at all and are refused.
const NameCase kNames[] = {
    {"../evil.txt", ERAR_ECREATE, nullptr},
    {"a/../../evil.txt", ERAR_ECREATE, nullptr},
    {"..\\evil.txt", ERAR_ECREATE, nullptr},
    {"a\\..\\..\\evil.txt", ERAR_ECREATE, nullptr},
    {"/abs/evil.txt", 0, "abs/evil.txt"},
    {"//server/share/evil.txt", 0, "server/share/evil.txt"},
    {"C:\\win\\evil.txt", 0, "win/evil.txt"},
    {"c:evil.txt", 0, "evil.txt"},
    {"\\rooted\\evil.txt", 0, "rooted/evil.txt"},
    {"./dot/./evil.txt", 0, "dot/evil.txt"},
    {"..", ERAR_ECREATE, nullptr},
    {"/", ERAR_ECREATE, nullptr},
};

// The process's umask for one scope.
class UmaskScope {
public:
    // umask returns the previous mask, which the destructor puts back. Copying is deleted so the
    // mask is restored exactly once.
    explicit UmaskScope(mode_t mask) : old_(umask(mask)) {}
    ~UmaskScope() { umask(old_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t old_;
};

class HostileTest : public ::testing::TestWithParam<Format> {
protected:
    std::string out() const { return root / "out"; }
    void SetUp() override { fs::create_directory(out()); }
    // Everything below root but the archive lies inside out/.
    void expectNothingOutside() {
        // Only the archive may lie outside; every other path must start with "out/". The check
        // rfind(…, 0) == 0 is a prefix test.
        for (const std::string& rel : listTree(root.path()))
            if (rel != "t.rar") {
                EXPECT_EQ(rel.rfind("out/", 0), 0u) << rel;
            }
    }
    TempDir root;
};

}  // namespace

// The archive is rewritten for each name, and out/ is emptied afterwards, so one case's files
// cannot satisfy or spoil the next.
TEST_P(HostileTest, EveryNameStaysBelowTheDestination) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.name);
        ArchiveLayout layout;
        layout.format = GetParam();
        layout.entries = {{.name = c.name, .data = "payload"}};
        writeArchive(root / "t.rar", layout);
        RunResult r = runArchive(root / "t.rar", RAR_EXTRACT, out());
        ASSERT_EQ(r.entries.size(), 1u);
        EXPECT_EQ(r.entries[0].code, c.code);
        if (c.landsAt) {
            EXPECT_EQ(readFile(out() + "/" + c.landsAt), "payload");
        }
        expectNothingOutside();
        fs::remove_all(out());
        fs::create_directory(out());
    }
}

TEST_P(HostileTest, LinksAreMadeOnlyWhenTheyStayInside) {
    ArchiveLayout layout;
    layout.format = GetParam();
    // "up" and "/etc/passwd" point out of the destination. From out/sub, "../file" resolves to
    // out/file, which is inside. It is allowed even though file does not exist yet. From out/sub,
    // "x/../../.." climbs to the parent of out/ and is refused.
    layout.entries = {
        {.name = "up", .symlinkTarget = ".."},
        {.name = "abs", .symlinkTarget = "/etc/passwd"},
        {.name = "sub/back", .symlinkTarget = "../file"},
        {.name = "sub/deep", .symlinkTarget = "x/../../.."},
        {.name = "file", .data = "data"},
    };
    writeArchive(root / "t.rar", layout);
    RunResult r = runArchive(root / "t.rar", RAR_EXTRACT, out());
    ASSERT_EQ(r.entries.size(), 5u);
    EXPECT_EQ(r.entries[0].code, ERAR_ECREATE);
    EXPECT_EQ(r.entries[1].code, ERAR_ECREATE);
    EXPECT_EQ(r.entries[2].code, 0);
    EXPECT_EQ(r.entries[3].code, ERAR_ECREATE);
    EXPECT_EQ(fs::read_symlink(out() + "/sub/back"), "../file");
    EXPECT_FALSE(exists(out() + "/up"));
    EXPECT_FALSE(exists(out() + "/abs"));
    expectNothingOutside();
}

TEST_P(HostileTest, ExistingLinksInTheDestinationAreNeverFollowed) {
    fs::create_directory(root / "outside");
    writeFile(root / "outside/victim", "untouched");
    // linkdir leads out of the destination. An entry written through it must be refused, while an
    // entry named like the file link replaces the link itself.
    fs::create_directory_symlink("../outside", out() + "/linkdir");
    fs::create_symlink("../outside/victim", out() + "/linkfile");
    ArchiveLayout layout;
    layout.format = GetParam();
    layout.entries = {{.name = "linkdir/victim", .data = "overwritten"}, {.name = "linkfile", .data = "replaced"}};
    writeArchive(root / "t.rar", layout);
    RunResult r = runArchive(root / "t.rar", RAR_EXTRACT, out());
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].code, ERAR_ECREATE);
    EXPECT_EQ(r.entries[1].code, 0);
    EXPECT_EQ(readFile(root / "outside/victim"), "untouched");
    EXPECT_FALSE(fs::is_symlink(out() + "/linkfile"));
    EXPECT_EQ(readFile(out() + "/linkfile"), "replaced");
}

TEST_P(HostileTest, SetUidAndStickyBitsAreNotRestored) {
    ArchiveLayout layout;
    layout.format = GetParam();
    // 0107755 is a regular file with the setuid, setgid and sticky bits set over 0755.
    layout.entries = {{.name = "tool", .data = "#!", .attributes = 0107755}};
    writeArchive(root / "t.rar", layout);
    // A umask of 022 leaves 0755 unchanged, so only the stripped special bits can make the mode
    // differ.
    UmaskScope mask(022);
    RunResult r = runArchive(root / "t.rar", RAR_EXTRACT, out());
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].code, 0);
    EXPECT_EQ(static_cast<unsigned>(fs::status(out() + "/tool").permissions()), 0755u);
}

TEST_P(HostileTest, ModesHonourTheUmask) {
    ArchiveLayout layout;
    layout.format = GetParam();
    layout.entries = {{.name = "wide", .directory = true, .attributes = 040777},
                      {.name = "wide/file", .data = "x", .attributes = 0100666},
                      {.name = "tool", .data = "#!", .attributes = 0100775}};
    writeArchive(root / "t.rar", layout);
    // With umask 027: 0777 becomes 0750, 0666 becomes 0640, and 0775 becomes 0750. These are the
    // values checked below.
    UmaskScope mask(027);
    RunResult r = runArchive(root / "t.rar", RAR_EXTRACT, out());
    ASSERT_EQ(r.entries.size(), 3u);
    for (const EntryResult& e : r.entries) EXPECT_EQ(e.code, 0) << e.name;
    auto mode = [&](const char* name) { return static_cast<unsigned>(fs::status(out() + "/" + name).permissions()); };
    EXPECT_EQ(mode("wide"), 0750u);
    EXPECT_EQ(mode("wide/file"), 0640u);
    EXPECT_EQ(mode("tool"), 0750u);
}

INSTANTIATE_TEST_SUITE_P(Formats, HostileTest, ::testing::Values(Format::Rar4, Format::Rar5),
                         [](const auto& info) { return formatName(info.param); });

namespace {

// What the target holds before the run.
enum Planted : unsigned {
    kNothing = 0,
    kPrivateFile = 1,  // "private", mode 0600, holding a secret no archive can know
    kFifo = 2,         // "fifo"
    kInnerLink = 4,    // "ln", a symbolic link to "private"
};

struct ArchiveCase {
    const char* name;
    Format format;
    std::vector<EntryLayout> entries;
    unsigned planted;
    std::vector<int> codes;  // RARProcessFile's code, entry by entry
    int endCode;             // what ended the header loop
    std::vector<std::string> tree;  // the target afterwards
    std::map<std::string, std::string> files{};  // contents of some of its files
};

void PrintTo(const ArchiveCase& c, std::ostream* os) { *os << c.name; }

const std::string kDeep = "a/b/c/l";

// Hard links and copies may refer only to regular files made by this run. Hard links to symlinks
// are refused, while symlinks that resolve inside out/ are made. Declared sizes past the data stop
// the header loop with ERAR_BAD_DATA. An entry that was already written keeps its data, and a
// cut-short entry leaves no file.
const ArchiveCase kArchiveCases[] = {
    {"HardLinksOfClimbingSymlinks", Format::Rar5,
     {{.name = "d", .directory = true},
      {.name = "d/l", .symlinkTarget = "../outside"},
      {.name = "h", .hardLinkTo = "d/l"},
      {.name = kDeep, .symlinkTarget = "../../../etc"},
      {.name = "etc", .hardLinkTo = kDeep}},
     kNothing, {0, 0, ERAR_ECREATE, 0, ERAR_ECREATE}, ERAR_END_ARCHIVE,
     {"a/", "a/b/", "a/b/c/", "a/b/c/l", "d/", "d/l"}},
    {"CopyOfFileThatWasThere", Format::Rar5, {{.name = "leak.txt", .copyOf = "private"}},
     kPrivateFile, {ERAR_ECREATE}, ERAR_END_ARCHIVE, {"private"}},
    {"HardLinkToFileThatWasThere", Format::Rar5, {{.name = "leak.txt", .hardLinkTo = "private"}},
     kPrivateFile, {ERAR_ECREATE}, ERAR_END_ARCHIVE, {"private"}},
    {"CopyOfFifoThatWasThere", Format::Rar5, {{.name = "c", .copyOf = "fifo"}},
     kFifo, {ERAR_ECREATE}, ERAR_END_ARCHIVE, {"fifo"}},
    {"HardLinkToLinkThatWasThere", Format::Rar5, {{.name = "h", .hardLinkTo = "ln"}},
     kPrivateFile | kInnerLink, {ERAR_ECREATE}, ERAR_END_ARCHIVE, {"ln", "private"}},
    {"CopyOfDirectoryAndTheRunGoesOn", Format::Rar5,
     {{.name = "sub", .directory = true}, {.name = "c", .copyOf = "sub"}, {.name = "after", .data = "more"}},
     kNothing, {0, ERAR_ECREATE, 0}, ERAR_END_ARCHIVE, {"after", "sub/"}, {{"after", "more"}}},
    {"HardLinkToNameThatBecameALink", Format::Rar5,
     {{.name = "a", .data = "alpha"}, {.name = "a", .symlinkTarget = "b"}, {.name = "h", .hardLinkTo = "a"}},
     kNothing, {0, 0, ERAR_ECREATE}, ERAR_END_ARCHIVE, {"a"}},
    {"LinksAndCopiesOfFilesOfThisRun", Format::Rar5,
     {{.name = "a", .data = "alpha"}, {.name = "dir/h", .hardLinkTo = "a"}, {.name = "c", .copyOf = "dir/h"}},
     kNothing, {0, 0, 0}, ERAR_END_ARCHIVE, {"a", "c", "dir/", "dir/h"},
     {{"a", "alpha"}, {"c", "alpha"}, {"dir/h", "alpha"}}},
    {"HardLinksOntoNamesTheFileHas", Format::Rar5,
     {{.name = "a", .data = "alpha"}, {.name = "h", .hardLinkTo = "a"}, {.name = "a", .hardLinkTo = "a"},
      {.name = "h", .hardLinkTo = "a"}},
     kNothing, {0, 0, 0, 0}, ERAR_END_ARCHIVE, {"a", "h"}, {{"a", "alpha"}, {"h", "alpha"}}},
    {"DataPastTheEnd4", Format::Rar4,
     {{.name = "first", .data = "file data\n", .declaredPackSize = 0xFFFFFFFFu}, {.name = "second", .data = "x"}},
     kNothing, {0}, ERAR_BAD_DATA, {"first"}, {{"first", "file data\n"}}},
    {"DataPastTheEnd5", Format::Rar5,
     {{.name = "first", .data = "file data\n", .declaredPackSize = (1ull << 62)}, {.name = "second", .data = "x"}},
     kNothing, {0}, ERAR_BAD_DATA, {"first"}, {{"first", "file data\n"}}},
    {"PackedDataCutShort5", Format::Rar5,
     {{.name = "first", .data = "ok"}, {.name = "second", .data = "cut", .declaredSize = 40, .declaredPackSize = 40}},
     kNothing, {0, ERAR_BAD_DATA}, ERAR_BAD_DATA, {"first"}, {{"first", "ok"}}},
};

class HostileArchive : public ::testing::TestWithParam<ArchiveCase> {
protected:
    std::string out() const { return root / "out"; }
    // secret_ is random per run so no archive can contain it. Each planted bit adds its object to
    // out/ before extraction.
    void SetUp() override {
        fs::create_directory(out());
        fs::create_directory(root / "outside");
        writeFile(root / "outside/keep", "sentinel");
        secret_ = "secret-" + std::to_string(std::random_device{}());
        unsigned planted = GetParam().planted;
        if (planted & kPrivateFile) {
            writeFile(out() + "/private", secret_);
            // The private file is left at mode 0600, readable only by its owner.
            fs::permissions(out() + "/private", fs::perms::owner_read | fs::perms::owner_write);
        }
        if (planted & kFifo) {
            ASSERT_EQ(mkfifo((out() + "/fifo").c_str(), 0600), 0);
        }
        if (planted & kInnerLink) fs::create_symlink("private", out() + "/ln");
    }
    TempDir root;
    std::string secret_;
};

}  // namespace

TEST_P(HostileArchive, StaysInsideAndMakesOnlyWhatIsSafe) {
    const ArchiveCase& c = GetParam();
    ArchiveLayout layout;
    layout.format = c.format;
    layout.entries = c.entries;
    writeArchive(root / "t.rar", layout);
    RunResult r = runArchive(root / "t.rar", RAR_EXTRACT, out());

    std::vector<int> codes;
    for (const EntryResult& e : r.entries) codes.push_back(e.code);
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(r.endCode, c.endCode);
    EXPECT_EQ(listTree(out()), c.tree);
    for (const auto& [name, data] : c.files) EXPECT_EQ(readFile(out() + "/" + name), data) << name;

    // Nothing changed beside the target, and nothing in it leads or copies out of it.
    std::vector<std::string> expectedRoot = {"out/", "outside/", "outside/keep", "t.rar"};
    for (const std::string& rel : c.tree) expectedRoot.push_back("out/" + rel);
    std::sort(expectedRoot.begin(), expectedRoot.end());
    EXPECT_EQ(listTree(root.path()), expectedRoot);
    EXPECT_EQ(readFile(root / "outside/keep"), "sentinel");
    // Both the destination and each link are compared after resolving, so the prefix test sees
    // real locations.
    const fs::path inside = fs::canonical(out());
    for (const std::string& rel : listTree(out())) {
        fs::path p = fs::path(out()) / rel;
        if (fs::is_symlink(p)) {
            // weakly_canonical resolves the link even if its final part does not exist.
            std::string resolved = fs::weakly_canonical(p).string();
            EXPECT_EQ(resolved.rfind(inside.string() + "/", 0), 0u) << rel << " -> " << resolved;
        } else if (fs::is_regular_file(fs::symlink_status(p)) && rel != "private") {
            EXPECT_EQ(readFile(p).find(secret_), std::string::npos) << rel;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileArchive, ::testing::ValuesIn(kArchiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The headers of a volume are all encrypted under one key. A further encryption header would make
// one header read derive another key, where no caller can stop it, and is refused.
TEST(EncryptedHeaders, OneEncryptionHeaderPerVolume) {
    TempDir dir;
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.headerPassword = "pw";
    layout.entries = {{.name = "a", .data = "alpha"}};
    writeArchive(dir / "one.rar", layout);
    // The second archive carries a further encryption header, which must be refused.
    layout.encryptionHeaders = 2;
    writeArchive(dir / "two.rar", layout);

    RunResult one = runArchive(dir / "one.rar", RAR_TEST, "", "pw");
    ASSERT_EQ(one.entries.size(), 1u);
    EXPECT_EQ(one.entries[0].code, 0);
    EXPECT_EQ(one.endCode, ERAR_END_ARCHIVE);
    RunResult two = runArchive(dir / "two.rar", RAR_TEST, "", "pw");
    // The extra encryption header stops the run before any entry is reported.
    EXPECT_TRUE(two.entries.empty());
    EXPECT_EQ(two.endCode, ERAR_BAD_DATA);
}
