// The library as another program gets it: installed by `cmake --install` into a prefix of its own,
// linked by a C program through pkg-config and through the CMake package, shared and static; the
// program lists and extracts an archive.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rar_writer.h"
#include "test_support.h"

using namespace rartest;

namespace {

// Output of a shell command, with stderr folded in, and its exit code; status stays -1 when the
// pipe could not be opened or the command did not exit normally.
struct Ran {
    std::string out;
    int status = -1;
};

Ran run(const std::string& command) {
    Ran r;
    // Appending 2>&1 sends error output into the same pipe, so a failing command's messages show
    // up in the assertion text.
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // Reads 4096-byte chunks until fread returns 0, so output of any length is kept whole.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    int status = pclose(p);
    // A command ended by a signal gives -1, so it never passes a check against 0.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Single quotes make the shell take a path as one word, even with spaces; the text must not itself
// hold a single quote.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

class InstalledLibrary : public ::testing::Test {
protected:
    // Installs once for the whole suite into a fresh prefix, runtime component first and then
    // development, so every test reads the same tree; a failing install stops setup and shows the
    // command's output.
    static void SetUpTestSuite() {
        prefix_ = new TempDir;
        for (const char* component : {"runtime", "development"}) {
            Ran r = run(std::string(ZANDRI_CMAKE) + " --install " + quoted(ZANDRI_BINARY_DIR) + " --prefix " +
                        quoted(prefix_->path()) + " --component " + component);
            ASSERT_EQ(r.status, 0) << r.out;
        }
    }
    // Frees the prefix and clears the pointer, so the next SetUpTestSuite starts from null.
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    static std::string prefix() { return prefix_->path(); }
    // ZANDRI_LIBDIR is relative, so it is joined below the prefix.
    static std::string libDir() { return prefix() + "/" + ZANDRI_LIBDIR; }

    // Scratch folder made anew for each test, unlike the prefix that the whole suite shares.
    TempDir dir;

private:
    static TempDir* prefix_;
};

TempDir* InstalledLibrary::prefix_ = nullptr;

// The header, the fully versioned shared object with its .so.1 and bare names, the static archive,
// the pkg-config file and the three CMake package files must all exist below the prefix.
TEST_F(InstalledLibrary, InstallsItsFilesUnderItsOwnNames) {
    const std::string so = "libzandri-unrar.so." ZANDRI_UNRAR_VERSION_TEXT;
    const std::vector<std::string> files = {
        "include/zandri-unrar/unrar.h",
        std::string(ZANDRI_LIBDIR) + "/" + so,
        std::string(ZANDRI_LIBDIR) + "/libzandri-unrar.so.1",
        std::string(ZANDRI_LIBDIR) + "/libzandri-unrar.so",
        std::string(ZANDRI_LIBDIR) + "/libzandri-unrar.a",
        std::string(ZANDRI_LIBDIR) + "/pkgconfig/zandri-unrar.pc",
        std::string(ZANDRI_LIBDIR) + "/cmake/ZandriUnrar/ZandriUnrarConfig.cmake",
        std::string(ZANDRI_LIBDIR) + "/cmake/ZandriUnrar/ZandriUnrarConfigVersion.cmake",
        std::string(ZANDRI_LIBDIR) + "/cmake/ZandriUnrar/ZandriUnrarTargets.cmake",
    };
    for (const std::string& f : files) EXPECT_TRUE(exists(prefix() + "/" + f)) << f;
    // Nothing named after another RAR library.
    Ran all = run("cd " + quoted(prefix()) + " && find . | sort");
    // Searching the sorted list of every installed path catches any folder or file that uses the
    // generic names.
    EXPECT_EQ(all.out.find("/unrar/"), std::string::npos) << all.out;
    EXPECT_EQ(all.out.find("libunrar"), std::string::npos) << all.out;

    // The SONAME is the .so.1 name, which the consumer test below expects to find as NEEDED in
    // shared builds.
    Ran soname = run("objdump -p " + quoted(libDir() + "/" + so) + " | grep SONAME");
    EXPECT_NE(soname.out.find("libzandri-unrar.so.1"), std::string::npos) << soname.out;
}

// Only the C API leaves the shared library, each name in the library's version node.
TEST_F(InstalledLibrary, SharedLibraryExportsTheCApiAlone) {
    // The third column of nm's output is each exported name with its version suffix; sorting makes
    // the comparison independent of nm's order.
    Ran symbols = run("nm -D --defined-only " + quoted(libDir() + "/libzandri-unrar.so.1") + " | awk '{print $3}' | sort");
    ASSERT_EQ(symbols.status, 0) << symbols.out;
    std::string expected;
    // The names are given in the order sort produces, so the joined text compares equal; a new
    // export must be inserted here at its sorted place.
    for (const char* name : {"RARCheckPassword", "RARCloseArchive", "RARGetEntryInfo", "RARLastFailureScope",
                             "RARLastMessage", "RARLibraryVersion", "RAROpenArchive", "RAROpenFirstVolume",
                             "RARProcessFile", "RARReadHeader", "RARRemovePartialFilesOnSignals", "RARSetCallbacks", "RARSetChangeVolProc",
                             "RARSetOverwriteMode", "RARSetPassword", "RARSetProcessDataProc", "RARSetThreads"})
        expected += std::string(name) + "@@ZANDRI_UNRAR_1\n";
    // The version node shows up as a defined symbol of its own and sorts after every RAR name.
    expected += "ZANDRI_UNRAR_1\n";
    EXPECT_EQ(symbols.out, expected);
    // The static library is position-independent: all of it links into a shared object too.
    Ran plugin = run("cc -shared -o " + quoted(dir / "plugin.so") + " -Wl,--whole-archive " +
                     quoted(libDir() + "/libzandri-unrar.a") + " -Wl,--no-whole-archive");
    EXPECT_EQ(plugin.status, 0) << plugin.out;
}

TEST_F(InstalledLibrary, CProgramsBuiltWithPkgConfigAndCMakeListAndExtract) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    // 7 + 200 + 1 + 200 + 4 gives a 412-character name; the expected output needs it printed
    // whole, through RARGetEntryInfo.
    const std::string longName = "folder/" + std::string(200, 'n') + "/" + std::string(200, 'm') + ".txt";
    layout.entries = {{.name = "folder", .directory = true}, {.name = longName, .data = "long"}, {.name = "a.txt", .data = "alpha"}};
    // .front() takes the first written path, the one the programs open.
    const std::string arc = writeArchive(dir / "t.rar", layout).front();

    Ran built = run(std::string(ZANDRI_SOURCE_DIR) + "/tests/product/build_consumers.sh " + quoted(prefix()) + " " +
                    quoted(dir / "build"));
    // A failing build stops the test and shows the build log.
    ASSERT_EQ(built.status, 0) << built.out;
    const std::string programs[] = {"pc_shared", "pc_static", "cmake/list_shared", "cmake/list_static"};
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const std::string path = dir / ("build/" + program);
        // Builds whose name ends in shared must list libzandri-unrar.so.1 as NEEDED, and static
        // ones must not; this proves which library each link used.
        const bool shared = program.ends_with("shared");
        Ran needs = run("objdump -p " + quoted(path) + " | grep NEEDED");
        EXPECT_EQ(needs.out.find("libzandri-unrar.so.1") != std::string::npos, shared) << needs.out;
        // &program - programs is the loop index, 0 to 3, so each program extracts into its own
        // out-N folder and cannot pass on an earlier run's files.
        const std::string out = dir / ("out-" + std::to_string(&program - programs));
        // LD_LIBRARY_PATH lets the loader find the installed shared library; the static builds run
        // the same way.
        Ran r = run("LD_LIBRARY_PATH=" + quoted(libDir()) + " " + quoted(path) + " " + quoted(arc) + " " + quoted(out));
        EXPECT_EQ(r.status, 0) << r.out;
        // Each line is name, size and RARProcessFile's result: the folder has size 0, "long" 4
        // bytes and "alpha" 5, and every extraction returns 0.
        EXPECT_EQ(r.out, "library " ZANDRI_UNRAR_VERSION_TEXT "\nfolder 0 0\n" + longName + " 4 0\na.txt 5 0\n");
        EXPECT_EQ(readFile(out + "/a.txt"), "alpha");
        EXPECT_EQ(readFile(out + "/" + longName), "long");
    }
}

}  // namespace
