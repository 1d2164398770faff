// Setup [RELEASE_DIR | ARCHIVE.rar]: where the program starts, the archive it is given, the usage it
// answers and the arguments it refuses.
#include "command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

// One invocation of EnterStartDirectory and the outcome expected from it.
struct ArgumentCase {
    const char* name;
    // Relative to the test's folder; "@" stands for that folder's path.
    std::vector<std::string> arguments;
    // Any other value is compared with StartPlace::ExitCode, and Proceed must then be false.
    int exitCode;            // -1: the program goes on to its window
    std::string startIn;     // relative to the test's folder: where the program then is
    std::string messageHas;  // for a refusal or the usage
    std::string archive;     // the archive named
    friend void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLine : public ::testing::TestWithParam<ArgumentCase> {};

// Each run builds a fresh tree: "Release 1.0" with a space in its name, archives in two places,
// and a FIFO. The FIFO exists but is neither a directory nor a regular file. The run starts in
// "elsewhere" so that any change of directory can be seen.
TEST_P(CommandLine, StartsInTheReleaseOrRefuses) {
    vcltest::TempDir dir;
    std::filesystem::create_directories(dir / "elsewhere");
    std::filesystem::create_directories(dir / "Release 1.0");
    dir.Write("Release 1.0/zandri.rar", "Rar!");
    dir.Write("elsewhere/notes.rar", "Rar!");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::current_path(dir / "elsewhere");

    std::vector<std::string> arguments;
    for (std::string a : GetParam().arguments) {
        // Only a leading '@' is replaced, so "@/gone" becomes the test folder's path followed by
        // "/gone".
        if (a.rfind('@', 0) == 0) a = dir.Path() + a.substr(1);
        arguments.push_back(a);
    }
    // EnterStartDirectory may change the process's current directory, which the check below reads
    // back.
    const StartPlace start = EnterStartDirectory("Setup", arguments);

    EXPECT_EQ(start.Proceed, GetParam().exitCode < 0);
    if (!start.Proceed) {
        EXPECT_EQ(start.ExitCode, GetParam().exitCode);
    }
    // The expected folder is canonicalised so that both sides name the same directory in resolved
    // form.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(dir / GetParam().startIn));
    EXPECT_EQ(start.Archive, GetParam().archive);
    if (start.Proceed) {
        EXPECT_EQ(start.Message, "");
    } else {
        EXPECT_NE(start.Message.find(GetParam().messageHas), std::string::npos) << start.Message;
        // Every refusal carries the usage line, help with exit code 0 included.
        EXPECT_NE(start.Message.find("usage: Setup [RELEASE_DIR | ARCHIVE.rar]"), std::string::npos);
    }
}

// Examples: "HelpShort" gives a missing path after -h and still exits with 0 and the usage, so
// help is answered before the path is checked. "TwoArguments" exits with 2 although both folders
// exist. An archive given by a full path is reported by its bare name, "zandri.rar", and the
// program moves to its folder.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    ::testing::Values(
        ArgumentCase{"None", {}, -1, "elsewhere", "", ""},
        ArgumentCase{"ReleaseDirectory", {"@/Release 1.0"}, -1, "Release 1.0", "", ""},
        ArgumentCase{"ReleaseDirectoryRelative", {"../Release 1.0/"}, -1, "Release 1.0", "", ""},
        ArgumentCase{"Archive", {"@/Release 1.0/zandri.rar"}, -1, "Release 1.0", "", "zandri.rar"},
        ArgumentCase{"ArchiveRelative", {"../Release 1.0/zandri.rar"}, -1, "Release 1.0", "", "zandri.rar"},
        ArgumentCase{"ArchiveInTheCurrentDirectory", {"notes.rar"}, -1, "elsewhere", "", "notes.rar"},
        ArgumentCase{"Help", {"--help"}, 0, "elsewhere", "INSTALL extracts the archive named", ""},
        ArgumentCase{"HelpShort", {"-h", "@/gone"}, 0, "elsewhere", "usage:", ""},
        ArgumentCase{"MissingPath", {"@/gone"}, 2, "elsewhere", "cannot find '", ""},
        ArgumentCase{"EmptyPath", {""}, 2, "elsewhere", "cannot find ''", ""},
        ArgumentCase{
            "NeitherDirectoryNorFile", {"@/pipe"}, 2, "elsewhere", "is neither a directory nor a file", ""},
        ArgumentCase{"TwoArguments", {"@/Release 1.0", "@/elsewhere"}, 2, "elsewhere", "at most", ""}),
    [](const ::testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

}  // namespace
