// Names and links that try to leave the destination directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;
namespace fs = std::filesystem;

namespace {

struct NameCase {
    const char* name;
    int code;
    const char* landsAt;  // below the destination; null when refused
};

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

class HostileTest : public ::testing::TestWithParam<Format> {
protected:
    std::string out() const { return root / "out"; }
    void SetUp() override { fs::create_directory(out()); }
    // Everything below root but the archive lies inside out/.
    void expectNothingOutside() {
        for (const std::string& rel : listTree(root.path()))
            if (rel != "t.rar") {
                EXPECT_EQ(rel.rfind("out/", 0), 0u) << rel;
            }
    }
    TempDir root;
};

}  // namespace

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
    layout.entries = {{.name = "tool", .data = "#!", .attributes = 0107755}};
    writeArchive(root / "t.rar", layout);
    RunResult r = runArchive(root / "t.rar", RAR_EXTRACT, out());
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].code, 0);
    EXPECT_EQ(static_cast<unsigned>(fs::status(out() + "/tool").permissions()), 0755u);
}

INSTANTIATE_TEST_SUITE_P(Formats, HostileTest, ::testing::Values(Format::Rar4, Format::Rar5),
                         [](const auto& info) { return formatName(info.param); });
