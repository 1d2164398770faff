// `rarx l` as scripts read it (the whole entry's checksum, escaped and whole names) and `rarx l -v`
// as people read it; names made safe in every command's output.
#include <gtest/gtest.h>

#include <string>

#include "rar_writer.h"
#include "rarx_runner.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;

namespace {

class RarxListing : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(RarxListing, ChecksumColumnShowsOnlyTheWholeEntrysCrc) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {
        {.name = "plain.txt", .data = "abc"},
        {.name = "blake.txt", .data = "abc", .blake2 = true},
        {.name = "keyed.txt", .data = "abc", .password = "pw", .keyedChecksums = true},
        {.name = "dir", .directory = true},
    };
    const std::string arc = writeArchive(dir / "t.rar", layout).front();
    RarxResult r = runRarx({"l", arc});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3\t352441c2\tplain.txt\n3\t-\tblake.txt\n3\t-\tkeyed.txt\n0\t-\tdir/\n");
}

// Names as bsdtar prints them: no byte of a name can reach the terminal as a control.
TEST_F(RarxListing, NamesAreEscapedAndNeverCut) {
    struct Case {
        std::string stored;
        std::string shown;
    };
    const std::string longName = std::string(200, 'd') + "/" + std::string(600, 'n') + ".txt";
    const Case cases[] = {
        {"title\x1b]0;pwned\x07.txt", "title\\033]0;pwned\\a.txt"},
        {"forged\nOK\tentry", "forged\\nOK\\tentry"},
        {"clear\x1b[2J\r.txt", "clear\\033[2J\\r.txt"},
        {"del\x7f.txt", "del\\177.txt"},
        {"back\\slash", "back\\\\slash"},
        {"gr\xc3\xbc\xc3\x9f" "e.txt", "gr\xc3\xbc\xc3\x9f" "e.txt"},
        {"csi\xc2\x9b" "31m.txt", "csi\\302\\23331m.txt"},
        // Not UTF-8: the library reads it as code page 437 (0xFF is a no-break space).
        {"bad\xff.txt", "bad\xc2\xa0.txt"},
        {longName, longName},
    };
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    for (const Case& c : cases) layout.entries.push_back({.name = c.stored, .data = "x"});
    const std::string arc = writeArchive(dir / "t.rar", layout).front();

    RarxResult listed = runRarx({"l", arc});
    EXPECT_EQ(listed.status, 0) << listed.err;
    std::vector<std::string> names = listedNames(listed.out);
    ASSERT_EQ(names.size(), std::size(cases)) << listed.out;
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], cases[i].shown) << i;

    // t and l -v show the same names; nothing below a space but tab and newline reaches the output.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"t", arc}, {"l", "-v", arc}}) {
        RarxResult r = runRarx(args);
        EXPECT_EQ(r.status, 0) << r.err;
        for (char c : r.out) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t') << int(c);
        for (const Case& c : cases) EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.shown;
    }
}

TEST_F(RarxListing, MessagesEscapeNamesToo) {
    ArchiveLayout layout;
    layout.format = Format::Rar4;
    layout.entries = {{.name = "bad\x1b[2J.txt", .data = "x", .badCrc = true}};
    const std::string arc = writeArchive(dir / "t.rar", layout).front();
    RarxResult r = runRarx({"t", arc});
    EXPECT_EQ(r.status, ERAR_BAD_DATA);
    EXPECT_EQ(r.out, "FAILED\tbad\\033[2J.txt\n");
    EXPECT_NE(r.err.find("bad\\033[2J.txt: "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
}

// The audit's archive of hostile names (window titles, a clear screen, a forged line).
TEST_F(RarxListing, HostileNamesFindingStaysOnItsLines) {
    const std::string finding = std::string(ZANDRI_SOURCE_DIR) + "/../shared/findings/hostile2/N2-name-control-chars.rar";
    if (!exists(finding)) GTEST_SKIP() << "no findings folder beside the checkout";
    for (const char* command : {"t", "l"}) {
        RarxResult r = runRarx({command, finding});
        for (char c : r.out + r.err)
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t') << command << ": " << int(c);
        // One line per entry: no name forges one of its own.
        EXPECT_EQ(r.out.find("\nOK\tforged"), std::string::npos) << r.out;
    }
}

TEST_F(RarxListing, VerboseListingIsATableForPeople) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.comment = std::string("Release notes\r\nline two \x1b[1m\n\0", 30);
    layout.entries = {
        {.name = "docs", .directory = true, .mtime = 1700000000},
        {.name = "docs/readme.txt", .data = std::string(1000, 'r'), .attributes = 0100640, .mtime = 1700000001},
        {.name = "tool", .data = "#!", .attributes = 0104755, .mtime = 1700000002},
        {.name = "secret", .data = "s", .mtime = 1700000003, .password = "pw"},
        {.name = "current", .symlinkTarget = "docs/readme.txt", .mtime = 1700000004},
        {.name = "empty", .data = "", .mtime = 1700000005},
    };
    const std::string arc = writeArchive(dir / "t.rar", layout).front();
    RarxResult r = runRarx({"l", "-v", arc}, "TZ=UTC");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Attributes         Size       Packed Ratio Modified            Method Marks Name\n"
              "drwxr-xr-x            0            0     - 2023-11-14 22:13:20 m0     d---- docs/\n"
              "-rw-r-----         1000         1000  100% 2023-11-14 22:13:21 m0     ----- docs/readme.txt\n"
              "-rwsr-xr-x            2            2  100% 2023-11-14 22:13:22 m0     ----- tool\n"
              "-rw-r--r--            1           16 1600% 2023-11-14 22:13:23 m0     --e-- secret\n"
              "lrwxrwxrwx            0            0    0% 2023-11-14 22:13:24 m0     ----l current -> docs/readme.txt\n"
              "-rw-r--r--            0            0    0% 2023-11-14 22:13:25 m0     ----- empty\n"
              "                   1003         1018  101%                                  6 entries\n"
              "\n"
              "Comment:\n"
              "Release notes\n"
              "line two \\033[1m\n");
    // Local time is the reader's: the same entries an hour on in Central European winter time.
    RarxResult cet = runRarx({"l", "-v", arc, "docs/readme.txt"}, "TZ=Europe/Berlin");
    EXPECT_NE(cet.out.find("2023-11-14 23:13:21"), std::string::npos) << cet.out;
}

TEST_F(RarxListing, VerboseListingMarksSolidAndSplitEntries) {
    ArchiveLayout layout;
    layout.format = Format::Rar4;
    layout.volumeSize = 8;
    layout.solid = true;
    layout.entries = {{.name = "a.bin", .data = "0123456789ab"}, {.name = "b.bin", .data = "xy", .solid = true}};
    auto volumes = writeArchive(dir / "set.rar", layout);
    RarxResult r = runRarx({"l", "-v", volumes[0]}, "TZ=UTC");
    EXPECT_EQ(r.status, 0) << r.err;
    // The packed size of a split entry counts every volume.
    EXPECT_NE(r.out.find("           12           12  100% "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" ---v- a.bin\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" -s--- b.bin\n"), std::string::npos) << r.out;
}

}  // namespace
