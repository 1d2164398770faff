// How far a failed entry reaches (RARLastFailureScope): a fault of the entry lets a run go on, a
// fault of the target (read-only, full, not ours to write) or of the archive ends it. Targets that
// cannot be written are real: as root a tmpfs is mounted over the folder (root ignores permission
// bits), as a user a folder without write permission stands in for the read-only one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"
#include "unwritable_dir.h"

using namespace rartest;

namespace {

enum class Target {
    Writable,
    ReadOnly,            // a read-only file system (as a user: no permission to create in it)
    Full,                // no space for data
    NoInodes,            // no room for a name
    NotAFolder,          // a regular file where the destination should be
    EntryThroughAFile,   // the entry's folder is a regular file already there
    FolderBelowDenied,   // a folder below the target may not be written (as a user only)
};

struct ScopeCase {
    const char* title;
    Target target;
    EntryLayout first;
    int code;
    int scope;
    Format format = Format::Rar4;
    const char* password = nullptr;
};

void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.title; }

const ScopeCase cases[] = {
    {"ReadOnlyFileSystem", Target::ReadOnly, {.name = "a.txt", .data = "a"}, ERAR_ECREATE, RAR_SCOPE_TARGET},
    {"ReadOnlyFileSystemForAFolder", Target::ReadOnly, {.name = "dir/a.txt", .data = "a"}, ERAR_ECREATE,
     RAR_SCOPE_TARGET},
    {"NoSpaceForTheData", Target::Full, {.name = "a.txt", .data = std::string(100000, 'a')}, ERAR_EWRITE,
     RAR_SCOPE_TARGET},
    {"NoRoomForAName", Target::NoInodes, {.name = "a.txt", .data = "a"}, ERAR_ECREATE, RAR_SCOPE_TARGET},
    {"DestinationCannotBeMade", Target::NotAFolder, {.name = "a.txt", .data = "a"}, ERAR_ECREATE,
     RAR_SCOPE_TARGET},
    {"EntryFolderIsAFile", Target::EntryThroughAFile, {.name = "file/a.txt", .data = "a"}, ERAR_ECREATE,
     RAR_SCOPE_ENTRY},
    {"NameLeavingTheTarget", Target::Writable, {.name = "../evil.txt", .data = "a"}, ERAR_ECREATE,
     RAR_SCOPE_ENTRY},
    {"FolderBelowMayNotBeWritten", Target::FolderBelowDenied, {.name = "locked/a.txt", .data = "a"}, ERAR_ECREATE,
     RAR_SCOPE_ENTRY},
    {"DamagedData", Target::Writable, {.name = "a.txt", .data = "a", .badCrc = true}, ERAR_BAD_DATA,
     RAR_SCOPE_ENTRY},
    {"UnknownPacking", Target::Writable, {.name = "a.txt", .data = "abc", .method = 0x33, .unpackVersion = 99},
     ERAR_UNKNOWN_FORMAT, RAR_SCOPE_ENTRY},
    {"WrongPassword", Target::Writable, {.name = "a.txt", .data = "a", .password = "right"}, ERAR_WRONG_PASSWORD,
     RAR_SCOPE_ENTRY, Format::Rar5, "wrong"},
};

class FailureScope : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(FailureScope, OfTheFirstEntryDecidesWhetherTheNextIsRead) {
    const ScopeCase& c = GetParam();
    TempDir dir;
    const std::string archive = writeArchive(
        dir / "t.rar", {.format = c.format, .entries = {c.first, {.name = "after.txt", .data = "after"}}})
                                    .front();
    std::string dest = dir / "out";
    std::filesystem::create_directory(dest);
    std::optional<UnwritableDir> unwritable;
    switch (c.target) {
        case Target::ReadOnly: unwritable.emplace(dest, UnwritableDir::Fault::ReadOnly); break;
        case Target::Full: unwritable.emplace(dest, UnwritableDir::Fault::NoSpace); break;
        case Target::NoInodes: unwritable.emplace(dest, UnwritableDir::Fault::NoInodes); break;
        case Target::NotAFolder: unwritable.emplace(dest, UnwritableDir::Fault::NotAFolder); break;
        case Target::EntryThroughAFile: writeFile(dest + "/file", ""); break;
        case Target::FolderBelowDenied:
            if (geteuid() == 0) GTEST_SKIP() << "root may write any folder";
            std::filesystem::create_directory(dest + "/locked");
            std::filesystem::permissions(dest + "/locked", std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
            break;
        case Target::Writable: break;
    }
    if (unwritable && !unwritable->ready()) GTEST_SKIP() << unwritable->why();

    RunResult r = runArchive(archive, RAR_EXTRACT, dest, c.password);

    ASSERT_FALSE(r.entries.empty());
    EXPECT_EQ(r.entries[0].code, c.code) << r.entries[0].message;
    EXPECT_EQ(r.entries[0].scope, c.scope) << r.entries[0].message;
    if (c.scope == RAR_SCOPE_ENTRY) {
        ASSERT_EQ(r.entries.size(), 2u);
        EXPECT_EQ(r.entries[1].code, ERAR_SUCCESS);
        EXPECT_EQ(r.entries[1].scope, RAR_SCOPE_NONE);
        EXPECT_EQ(readFile(dest + "/after.txt"), "after");
    } else {
        EXPECT_EQ(r.entries.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FailureScope, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.title); });

// The target refuses every entry alike: each one fails with the same code and scope, so a caller
// that went on would report the same fault once per entry.
TEST(FailureScopeOfTheTarget, HoldsForEveryEntry) {
    TempDir dir;
    ArchiveLayout layout;
    for (int i = 0; i < 5; ++i) layout.entries.push_back({.name = "f" + std::to_string(i), .data = "x"});
    const std::string archive = writeArchive(dir / "t.rar", layout).front();
    const std::string dest = dir / "out";
    std::filesystem::create_directory(dest);
    UnwritableDir readOnly(dest, UnwritableDir::Fault::ReadOnly);
    if (!readOnly.ready()) GTEST_SKIP() << readOnly.why();
    HANDLE h = openArchive(archive, RAR_OM_EXTRACT);
    ASSERT_NE(h, nullptr);
    RARHeaderData header{};
    std::string destCopy = dest;
    int entries = 0;
    while (RARReadHeader(h, &header) == ERAR_SUCCESS) {
        ++entries;
        EXPECT_EQ(RARProcessFile(h, RAR_EXTRACT, destCopy.data(), nullptr), ERAR_ECREATE);
        EXPECT_EQ(RARLastFailureScope(h), RAR_SCOPE_TARGET);
        // Why, for a person: "f0: cannot create: read-only file system".
        EXPECT_EQ(std::string(RARLastMessage(h)).rfind("f" + std::to_string(entries - 1) + ": cannot create: ", 0), 0u)
            << RARLastMessage(h);
    }
    EXPECT_EQ(entries, 5);
    RARCloseArchive(h);
}

TEST(FailureScopeOfTheArchive, BrokenNextVolumeAndMissingPart) {
    TempDir dir;
    ArchiveLayout layout{.entries = {{.name = "a.txt", .data = "0123456789"}, {.name = "b.txt", .data = "abcdefghij"}},
                         .volumeSize = 10};
    std::vector<std::string> vols = writeArchive(dir / "v.rar", layout);
    ASSERT_GE(vols.size(), 2u);
    writeFile(vols[1], "this is not a RAR volume\n");
    RunResult broken = runArchive(vols[0], RAR_TEST);
    ASSERT_EQ(broken.entries.size(), 1u);
    EXPECT_EQ(broken.entries[0].code, ERAR_SUCCESS);
    EXPECT_EQ(broken.endCode, ERAR_BAD_ARCHIVE);
    EXPECT_EQ(broken.endScope, RAR_SCOPE_ARCHIVE);

    // A part of an entry in a volume that is gone: the entry cannot end, nor can the archive.
    ArchiveLayout split{.entries = {{.name = "long.txt", .data = std::string(40, 'z')}}, .volumeSize = 16};
    std::vector<std::string> parts = writeArchive(dir / "s.rar", split);
    ASSERT_GE(parts.size(), 2u);
    std::filesystem::remove(parts[1]);
    RunResult missing = runArchive(parts[0], RAR_TEST);
    ASSERT_EQ(missing.entries.size(), 1u);
    EXPECT_EQ(missing.entries[0].code, ERAR_EOPEN);
    EXPECT_EQ(missing.entries[0].scope, RAR_SCOPE_ARCHIVE);
}

TEST(FailureScope, NoneAfterSuccessAndForNoHandle) {
    EXPECT_EQ(RARLastFailureScope(nullptr), RAR_SCOPE_NONE);
    TempDir dir;
    const std::string archive = writeArchive(dir / "t.rar", {.entries = {{.name = "a", .data = "a"}}}).front();
    RunResult r = runArchive(archive, RAR_TEST);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].scope, RAR_SCOPE_NONE);
}

}  // namespace
