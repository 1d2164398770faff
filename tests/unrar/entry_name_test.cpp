// What an extracted entry does to its name: made when free, replaced when taken, and left exactly
// as it was when the entry fails, whether or not something had the name before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;
namespace fs = std::filesystem;

namespace {

enum class Before { Nothing, File, Link };

struct NameCase {
    const char* name;
    Before before;  // what "a" is before the run: nothing, a file (mode 0644), a link to "elsewhere"
    bool badData;   // the entry fails its checksum after its bytes were written
    unsigned mode;  // the entry's permissions
    int code;
    const char* after;  // what "a" holds afterwards; null: the link; "" with Before::Nothing: absent
    unsigned modeAfter;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

const NameCase kCases[] = {
    {"FreeNameIsMade", Before::Nothing, false, 0100600, 0, "new", 0600},
    {"FreeNameOfReadOnlyEntryGetsItsBytes", Before::Nothing, false, 0100400, 0, "new", 0400},
    {"FreeNameOfFailedEntryStaysFree", Before::Nothing, true, 0100644, ERAR_BAD_DATA, "", 0},
    {"FileIsReplacedWithTheEntrysMode", Before::File, false, 0100600, 0, "new", 0600},
    {"FileStaysWhenTheEntryFails", Before::File, true, 0100600, ERAR_BAD_DATA, "old", 0644},
    {"LinkIsReplacedNotFollowed", Before::Link, false, 0100644, 0, "new", 0644},
    {"LinkStaysWhenTheEntryFails", Before::Link, true, 0100644, ERAR_BAD_DATA, nullptr, 0},
};

class EntryName : public ::testing::TestWithParam<std::tuple<Format, NameCase>> {};

}  // namespace

TEST_P(EntryName, IsMadeReplacedOrLeftAsItWas) {
    const auto& [format, c] = GetParam();
    TempDir dir;
    const std::string out = dir / "out";
    fs::create_directory(out);
    writeFile(dir / "elsewhere", "untouched");
    if (c.before == Before::File) {
        writeFile(out + "/a", "old");
        fs::permissions(out + "/a", static_cast<fs::perms>(0644));
    }
    if (c.before == Before::Link) fs::create_symlink(dir / "elsewhere", out + "/a");
    ArchiveLayout layout;
    layout.format = format;
    layout.entries = {{.name = "a", .data = "new", .attributes = c.mode, .badCrc = c.badData},
                      {.name = "b", .data = "next"}};
    writeArchive(dir / "t.rar", layout);

    RunResult r = runArchive(dir / "t.rar", RAR_EXTRACT, out);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].code, c.code);
    EXPECT_EQ(r.entries[1].code, 0);
    EXPECT_EQ(readFile(dir / "elsewhere"), "untouched");
    if (!c.after) {
        EXPECT_EQ(fs::read_symlink(out + "/a"), dir / "elsewhere");
    } else if (*c.after == '\0') {
        EXPECT_EQ(listTree(out), std::vector<std::string>{"b"});
    } else {
        EXPECT_FALSE(fs::is_symlink(out + "/a"));
        EXPECT_EQ(readFile(out + "/a"), c.after);
        struct stat st {};
        ASSERT_EQ(stat((out + "/a").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.modeAfter);
        EXPECT_EQ(listTree(out), (std::vector<std::string>{"a", "b"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryName,
                         ::testing::Combine(::testing::Values(Format::Rar4, Format::Rar5),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             return std::string(formatName(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });
