// What rarx takes and where it goes: patterns and exclusions, `p` to standard output, existing
// files kept or replaced, directory times.
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "corpus_checks.h"
#include "rar5_encoder.h"
#include "rar_writer.h"
#include "rarx_runner.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;

namespace {

// Gives both formats the same tree; each file is named after its format, so both can share `dir`.
// "cache" appears both at the top and under src, so one exclusion reaches two depths.
class RarxExtract : public ::testing::Test {
protected:
    std::string tree(Format format) {
        ArchiveLayout layout;
        layout.format = format;
        layout.entries = {
            {.name = "docs", .directory = true},
            {.name = "docs/a.txt", .data = "A"},
            {.name = "docs/b.md", .data = "B"},
            {.name = "src/main.c", .data = "M"},
            {.name = "src/util/x.c", .data = "X"},
            {.name = "src/cache/y.o", .data = "Y"},
            {.name = "README", .data = "R"},
            {.name = "cache/tmp.o", .data = "T"},
        };
        return writeArchive(dir / (std::string(formatName(format)) + ".rar"), layout).front();
    }
    TempDir dir;
};

using Names = std::vector<std::string>;

TEST_F(RarxExtract, PatternsAndExclusionsChooseEntries) {
    struct Case {
        std::vector<std::string> words;  // after "l ARCHIVE"
        Names listed;
    };
    const Case cases[] = {
        {{}, {"docs/", "docs/a.txt", "docs/b.md", "src/main.c", "src/util/x.c", "src/cache/y.o", "README", "cache/tmp.o"}},
        {{"docs"}, {"docs/", "docs/a.txt", "docs/b.md"}},
        {{"docs/"}, {"docs/", "docs/a.txt", "docs/b.md"}},
        {{"./README"}, {"README"}},
        {{"src/util"}, {"src/util/x.c"}},
        {{"*.c"}, {"src/main.c", "src/util/x.c"}},
        {{"src/*.c"}, {"src/main.c", "src/util/x.c"}},
        {{"docs/?.txt"}, {"docs/a.txt"}},
        {{"[A-Z]*"}, {"README"}},
        {{"docs/a.txt", "README"}, {"docs/a.txt", "README"}},
        {{"--exclude", "cache"}, {"docs/", "docs/a.txt", "docs/b.md", "src/main.c", "src/util/x.c", "README"}},
        {{"--exclude=*.o", "--exclude=docs"}, {"src/main.c", "src/util/x.c", "README"}},
        {{"src", "--exclude", "util"}, {"src/main.c", "src/cache/y.o"}},
        {{"--exclude=*.md", "docs"}, {"docs/", "docs/a.txt"}},
        {{"doc"}, {}},
    };
    // The same cases must give the same names for both formats.
    for (Format format : {Format::Rar4, Format::Rar5}) {
        const std::string arc = tree(format);
        for (const Case& c : cases) {
            std::vector<std::string> args = {"l", arc};
            args.insert(args.end(), c.words.begin(), c.words.end());
            RarxResult r = runRarx(args);
            EXPECT_EQ(listedNames(r.out), c.listed) << format << " " << ::testing::PrintToString(c.words);
            // Exit status 3 when no entry matches, and 0 otherwise.
            EXPECT_EQ(r.status, c.listed.empty() ? 3 : 0) << r.err;
        }
    }
}

TEST_F(RarxExtract, ExtractsOnlyTheChosenEntries) {
    const std::string arc = tree(Format::Rar5);
    // The folder first, then the patterns; or the folder as -C and every word a pattern.
    const std::vector<std::vector<std::string>> runs = {
        {"x", arc, dir / "one", "docs", "src/main.c", "--exclude", "*.md"},
        {"x", "-C", dir / "two", arc, "docs", "src/main.c", "--exclude=*.md"},
        {"x", arc, "--directory=" + dir / "three", "--exclude=*.md", "docs", "src/main.c"},
        {"x", "-C" + dir / "four", arc, "--exclude=*.md", "docs", "src/main.c"},
    };
    for (const auto& args : runs) {
        RarxResult r = runRarx(args);
        EXPECT_EQ(r.status, 0) << r.err;
        // Each written entry gets an OK line, including the docs directory; docs/b.md is excluded.
        EXPECT_EQ(r.out, "OK\tdocs\nOK\tdocs/a.txt\nOK\tsrc/main.c\n");
    }
    // src/ appears even though it is not an entry, as the parent of src/main.c.
    for (const char* out : {"one", "two", "three", "four"})
        EXPECT_EQ(listTree(dir / out), (Names{"docs/", "docs/a.txt", "src/", "src/main.c"})) << out;
}

// Later entries of a solid archive go on from the ones before: those are decoded, not written.
TEST_F(RarxExtract, SolidArchiveDecodesTheEntriesBeforeAChosenOne) {
    std::string first, second;
    // The line numbers repeat (i = 1 gives 919, i = 2 gives 838), and second is first plus one
    // line, so the second entry can refer almost wholly to the first.
    for (int i = 0; i < 3000; ++i) first += "line " + std::to_string(i * 7919 % 1000) + " of the first file\n";
    second = first + "and a few words more\n";
    rar5test::Encoder encoder({.dictionaryLog = 20});
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.solid = true;
    // The loop tells the second entry apart by its address; only for that entry is `later` true,
    // which marks it solid and is also passed to compress.
    for (const std::string* data : {&first, &second}) {
        const bool later = data == &second;
        layout.entries.push_back({.name = later ? "second.txt" : "first.txt",
                                  .data = encoder.compress(*data, later),
                                  .solid = later,
                                  .declaredSize = data->size(),
                                  .method = 0x33,
                                  .crc = libdeflate_crc32(0, data->data(), data->size()),
                                  .dictionaryBits = encoder.dictionaryBits()});
    }
    const std::string arc = writeArchive(dir / "solid.rar", layout).front();
    // The second entry is almost all matches into the first.
    ASSERT_LT(layout.entries[1].data.size(), second.size() / 20);
    // Only second.txt is asked for: first.txt must be decoded to rebuild it, but it must not be
    // written.
    RarxResult r = runRarx({"x", arc, dir / "out", "second.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "OK\tsecond.txt\n");
    EXPECT_EQ(listTree(dir / "out"), Names{"second.txt"});
    EXPECT_EQ(readFile(dir / "out/second.txt"), second);
    EXPECT_EQ(runRarx({"p", arc, "second.txt"}).out, second);
}

TEST_F(RarxExtract, PrintWritesTheDataAndNothingElse) {
    std::string binary;
    // Because 31 is odd, i * 31 % 256 cycles through all 256 byte values (i = 9 gives 23), so NUL
    // and control bytes must pass through unchanged.
    for (int i = 0; i < 200000; ++i) binary += static_cast<char>(i * 31 % 256);
    ArchiveLayout layout;
    layout.format = Format::Rar4;
    layout.entries = {{.name = "a.txt", .data = "alpha\n"},
                      {.name = "d", .directory = true},
                      {.name = "d/b.bin", .data = binary},
                      {.name = "d/c.txt", .data = "gamma"},
                      {.name = "bad.txt", .data = "broken", .badCrc = true}};
    const std::string arc = writeArchive(dir / "t.rar", layout).front();

    // The output follows archive order, not argument order: a.txt comes first, the directory d
    // adds no bytes, and nothing is added after "gamma".
    RarxResult all = runRarx({"p", arc, "d", "a.txt"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.err, "");
    EXPECT_EQ(all.out, "alpha\n" + binary + "gamma");

    // Through a pipe, as a user reads it.
    RarxResult piped = runRarx({"p", arc, "d/b.bin"}, "", "| wc -c");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(std::stoul(piped.out), binary.size());

    // A damaged entry still gives its bytes, and says so on standard error only.
    RarxResult bad = runRarx({"p", arc, "bad.txt"});
    // The status reports the damage while standard output still carries the entry's bytes.
    EXPECT_EQ(bad.status, ERAR_BAD_DATA);
    EXPECT_EQ(bad.out, "broken");
    EXPECT_NE(bad.err.find("bad.txt"), std::string::npos) << bad.err;

}

TEST_F(RarxExtract, FullStandardOutputIsAWriteError) {
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "a.bin", .data = std::string(300000, 'a')}, {.name = "b.txt", .data = "b"}};
    const std::string arc = writeArchive(dir / "t.rar", layout).front();
    for (const char* command : {"p", "l"}) {
        // Every write to /dev/full fails for lack of space; both printing and listing must turn
        // that into ERAR_EWRITE and one message.
        RarxResult r = runRarx({command, arc}, "", ">/dev/full");
        EXPECT_EQ(r.status, ERAR_EWRITE) << command;
        EXPECT_EQ(r.err, "rarx: standard output: No space left on device\n") << command;
    }
}

// What a user finds afterwards in the target for each way of treating an existing file.
TEST_F(RarxExtract, ExistingFilesAreKeptOrReplacedAsAsked) {
    constexpr std::time_t kEntryTime = 1700000000;
    struct Case {
        const char* option;  // "" for the default
        std::time_t existing;
        const char* content;
        const char* line;
        int status;
        const char* err;
    };
    // By default and with --overwrite, a newer file is replaced; -k always keeps it;
    // --keep-newer-files replaces only an older file, and an equal time counts as newer. Every
    // kept file gives status 1.
    const Case cases[] = {
        {"", kEntryTime + 100, "entry", "OK", 0, ""},
        {"--overwrite", kEntryTime + 100, "entry", "OK", 0, ""},
        {"-k", kEntryTime - 100, "old", "KEPT", 1, ": a.txt: exists, not replaced\n"},
        {"--keep-old-files", kEntryTime - 100, "old", "KEPT", 1, ": a.txt: exists, not replaced\n"},
        {"--keep-newer-files", kEntryTime - 100, "entry", "OK", 0, ""},
        {"--keep-newer-files", kEntryTime + 100, "old", "KEPT", 1, ": a.txt: the file there is as new or newer, not replaced\n"},
        {"--keep-newer-files", kEntryTime, "old", "KEPT", 1, ": a.txt: the file there is as new or newer, not replaced\n"},
    };
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {{.name = "a.txt", .data = "entry", .mtime = kEntryTime}, {.name = "new.txt", .data = "n"}};
    const std::string arc = writeArchive(dir / "t.rar", layout).front();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.option << " existing at " << c.existing);
        TempDir target;
        writeFile(target / "a.txt", "old");
        // Sets both the access time and the modification time to the case's time.
        const timespec times[2] = {{c.existing, 0}, {c.existing, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (target / "a.txt").c_str(), times, 0), 0);
        std::vector<std::string> args = {"x", arc, target.path()};
        // The default case adds no word.
        if (*c.option) args.emplace_back(c.option);
        RarxResult r = runRarx(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // new.txt is extracted in every case: keeping a.txt does not end the run.
        EXPECT_EQ(r.out, std::string(c.line) + "\ta.txt\nOK\tnew.txt\n");
        EXPECT_EQ(readFile(target / "a.txt"), c.content);
        EXPECT_EQ(readFile(target / "new.txt"), "n");
        // Messages begin with "rarx: " and the archive path.
        if (*c.err)
            EXPECT_EQ(r.err, "rarx: " + arc + c.err);
        else
            EXPECT_EQ(r.err, "");
    }
}

// RAR 1.5 and 2.0 archives list a directory before its files: its time is set after them.
TEST_F(RarxExtract, DirectoriesKeepTheirTimesAfterTheirFiles) {
    ArchiveLayout layout;
    layout.format = Format::Rar4;
    // The directory is older than its file; writing a.txt into it would change the directory's
    // time, so that time must be set after the file.
    layout.entries = {{.name = "dir", .directory = true, .mtime = 1400000000, .unpackVersion = 20},
                      {.name = "dir/a.txt", .data = "a", .mtime = 1500000000, .unpackVersion = 20}};
    const std::string arc = writeArchive(dir / "t.rar", layout).front();
    RarxResult r = runRarx({"x", arc, dir / "out"});
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(stat((dir / "out/dir").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1400000000);

    // The archive of the real world that shows it.
    const std::string unicode = std::string(ZANDRI_CORPUS_DIR) + "/libarchive/test_read_format_rar_unicode.rar";
    ZANDRI_NEED_CORPUS();
    RarxResult u = runRarx({"x", unicode, dir / "unicode"});
    EXPECT_EQ(u.status, 0) << u.err;
    ASSERT_EQ(stat((dir / "unicode/\xe8\xa1\xa8\xe3\x81\xa0\xe3\x82\x88").c_str(), &st), 0);  // 表だよ
    // With TZ=UTC, the listing's time can be compared with the gmtime of the extracted directory.
    RarxResult listed = runRarx({"l", "-v", unicode, "\xe8\xa1\xa8\xe3\x81\xa0\xe3\x82\x88"}, "TZ=UTC");
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", gmtime(&st.st_mtime));
    // The directory's listed time must equal the time it got on disk, with the directory mark and
    // a trailing '/'.
    EXPECT_NE(listed.out.find(std::string(when) + " m0     d---- \xe8\xa1\xa8\xe3\x81\xa0\xe3\x82\x88/\n"),
              std::string::npos)
        << when << "\n" << listed.out;
}

}  // namespace
