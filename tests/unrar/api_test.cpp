// The C API on archives written for the case: open, headers, skip/test/extract, close.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;

namespace {

class ApiTest : public ::testing::TestWithParam<Format> {
protected:
    std::string write(ArchiveLayout layout, const std::string& name = "t.rar") {
        layout.format = GetParam();
        return writeArchive(dir / name, layout).front();
    }
    TempDir dir;
};

std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    std::uint32_t x = 12345;
    for (auto& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

std::vector<int> blockSizes;
int answer = 1;
int recordBlock(unsigned char*, int size) {
    blockSizes.push_back(size);
    return answer;
}

}  // namespace

// Each entry shows one case: a file whose mode and mtime must come back, a directory, a
// 300000-byte file of varied bytes, and an empty file. Together with the archive comment, the run
// must show all of them.
TEST_P(ApiTest, ExtractsFilesDirectoriesTimesAndComment) {
    ArchiveLayout layout;
    layout.comment = "Archive comment";
    layout.entries = {
        {.name = "a.txt", .data = "hello", .attributes = 0100600, .mtime = 1600000000},
        {.name = "dir", .directory = true},
        {.name = "dir/b.bin", .data = pattern(300000)},
        {.name = "empty", .data = ""},
    };
    // write() sets the format to the test's parameter, so each test here runs once as RAR 4 and
    // once as RAR 5.
    std::string arc = write(layout);
    RunResult r = runArchive(arc, RAR_EXTRACT, dir / "out");
    ASSERT_EQ(r.openResult, 0);
    EXPECT_EQ(r.commentState, 1u);
    EXPECT_EQ(r.comment, "Archive comment");
    ASSERT_EQ(r.entries.size(), 4u);
    for (const auto& e : r.entries) EXPECT_EQ(e.code, 0) << e.name;
    EXPECT_EQ(r.entries[1].flags & RHDF_DIRECTORY, unsigned{RHDF_DIRECTORY});
    EXPECT_EQ(r.endCode, ERAR_END_ARCHIVE);
    // The expected list has a trailing slash on the directory. It also has "empty", so an entry
    // with no data must still create its file.
    EXPECT_EQ(listTree(dir / "out"), (std::vector<std::string>{"a.txt", "dir/", "dir/b.bin", "empty"}));
    EXPECT_EQ(readFile(dir / "out/a.txt"), "hello");
    EXPECT_EQ(readFile(dir / "out/dir/b.bin"), pattern(300000));
    struct stat st {};
    ASSERT_EQ(stat((dir / "out/a.txt").c_str(), &st), 0);
    // The entry's mtime is written back, and its attributes 0100600 keep only the permission bits:
    // masking with 07777 drops the 0100000 file-type part, leaving 0600.
    EXPECT_EQ(st.st_mtime, 1600000000);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_P(ApiTest, TestAndSkipWriteNothing) {
    ArchiveLayout layout;
    layout.entries = {{.name = "a.txt", .data = "hello"}, {.name = "b.txt", .data = "world"}};
    std::string arc = write(layout);
    for (int op : {RAR_TEST, RAR_SKIP}) {
        RunResult r = runArchive(arc, op);
        ASSERT_EQ(r.entries.size(), 2u);
        EXPECT_EQ(r.entries[0].code, 0);
        EXPECT_EQ(r.endCode, ERAR_END_ARCHIVE);
    }
    // Neither mode writes anything, so after both runs the temporary directory holds only the
    // archive that write() put there.
    EXPECT_EQ(listTree(dir.path()), std::vector<std::string>{"t.rar"});
}

TEST_P(ApiTest, BadChecksumKeepsTheExistingFileAndTheRunGoesOn) {
    ArchiveLayout layout;
    layout.entries = {{.name = "a.txt", .data = "new data", .badCrc = true}, {.name = "b.txt", .data = "fine"}};
    std::string arc = write(layout);
    // The file is created before extraction so the test can show that a failed CRC leaves the
    // earlier content in place rather than truncating or replacing it.
    mkdir((dir / "out").c_str(), 0755);
    writeFile(dir / "out/a.txt", "old data");
    RunResult r = runArchive(arc, RAR_EXTRACT, dir / "out");
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].code, ERAR_BAD_DATA);
    EXPECT_EQ(r.entries[1].code, 0);
    EXPECT_EQ(readFile(dir / "out/a.txt"), "old data");
    EXPECT_EQ(listTree(dir / "out"), (std::vector<std::string>{"a.txt", "b.txt"}));
    // Testing the same archive reports the bad checksum the same way extraction does.
    EXPECT_EQ(runArchive(arc, RAR_TEST).entries[0].code, ERAR_BAD_DATA);
}

TEST_P(ApiTest, BlakeChecksumIsChecked) {
    // For RAR 4 the test is skipped, so it reports as skipped rather than passed.
    if (GetParam() == Format::Rar4) GTEST_SKIP() << "BLAKE2sp exists in RAR 5 only";
    ArchiveLayout layout;
    layout.entries = {{.name = "good", .data = pattern(5000), .blake2 = true},
                    {.name = "bad", .data = pattern(5000), .badCrc = true, .blake2 = true}};
    RunResult r = runArchive(write(layout), RAR_TEST);
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].code, 0);
    EXPECT_EQ(r.entries[1].code, ERAR_BAD_DATA);
}

TEST_P(ApiTest, BrokenHeaderEndsTheHeadersWithBadData) {
    ArchiveLayout layout;
    layout.entries = {{.name = "a.txt", .data = "x"}, {.name = "b.txt", .data = "y", .badHeaderCrc = true}};
    RunResult r = runArchive(write(layout), RAR_TEST);
    // The second header fails its CRC, so only the first entry is listed. The header walk then
    // ends with ERAR_BAD_DATA instead of ERAR_END_ARCHIVE.
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.endCode, ERAR_BAD_DATA);
}

TEST_P(ApiTest, EntriesThatCannotBeReadGiveTheirCodes) {
    ArchiveLayout layout;
    layout.entries = {
        {.name = "encrypted", .data = std::string(32, 'x'), .encrypted = true},
        {.name = "unknown-method", .data = "zz", .method = 0x36},
        {.name = "unknown-version", .data = "zz", .method = 0x33, .unpackVersion = 99},
        {.name = "claims-more", .data = "short", .declaredSize = 1000},
        {.name = "absurd-size", .data = "short", .declaredSize = std::uint64_t{1} << 60},
    };
    // For RAR 5 the third entry gets version 29 instead of 99, and its code is left unchecked
    // below; only RAR 4 expects ERAR_UNKNOWN_FORMAT for it.
    if (GetParam() == Format::Rar5) layout.entries[2].unpackVersion = 29;  // no version field: method 0x33 is known
    RunResult r = runArchive(write(layout), RAR_EXTRACT, dir / "out");
    ASSERT_EQ(r.entries.size(), 5u);
    EXPECT_EQ(r.entries[0].flags & RHDF_ENCRYPTED, unsigned{RHDF_ENCRYPTED});
    EXPECT_EQ(r.entries[0].code, ERAR_BAD_DATA);
    EXPECT_EQ(r.entries[1].code, ERAR_UNKNOWN_FORMAT);
    if (GetParam() == Format::Rar4) {
        EXPECT_EQ(r.entries[2].code, ERAR_UNKNOWN_FORMAT);
    }
    EXPECT_EQ(r.entries[3].code, ERAR_BAD_DATA);
    EXPECT_EQ(r.entries[4].code, ERAR_BAD_DATA);
    EXPECT_EQ(r.endCode, ERAR_END_ARCHIVE);
    // The encrypted entry fails with ERAR_BAD_DATA. None of the five entries leaves a file in out,
    // not even the ones that claim more data than they hold.
    EXPECT_TRUE(listTree(dir / "out").empty());
}

TEST_P(ApiTest, ProcessDataGetsBlocksOfTheAllowedSizesAndMayCancel) {
    ArchiveLayout layout;
    // 9 << 20 is 9437184, plus 123 gives 9437307 bytes. With blocks of at most 4 MiB this needs at
    // least three callbacks, and the odd tail makes the last block short.
    std::string big = pattern((9 << 20) + 123);
    layout.entries = {{.name = "big", .data = big}, {.name = "small", .data = "tiny"}};
    std::string arc = write(layout);
    // A reply of 1 lets extraction go on. A reply of -1 asks the library to cancel after the first
    // block.
    for (int reply : {1, -1}) {
        // blockSizes and answer are globals shared with recordBlock, because the callback gets no
        // user pointer; they are reset before each run.
        blockSizes.clear();
        answer = reply;
        // ArcName takes a non-const char*, so a copy of the path is handed over.
        std::string arcName = arc;
        RAROpenArchiveData open{};
        open.ArcName = arcName.data();
        open.OpenMode = RAR_OM_EXTRACT;
        HANDLE h = RAROpenArchive(&open);
        ASSERT_NE(h, nullptr);
        RARSetProcessDataProc(h, recordBlock);
        RARHeaderData header{};
        // Only the first header, "big", is read and processed; "small" is never reached before the
        // handle closes.
        ASSERT_EQ(RARReadHeader(h, &header), 0);
        std::string out = dir / "out";
        // On the second pass out already exists; mkdir then just fails and the directory is
        // reused.
        mkdir(out.c_str(), 0755);
        int rc = RARProcessFile(h, RAR_EXTRACT, out.data(), nullptr);
        RARCloseArchive(h);
        if (reply == 1) {
            EXPECT_EQ(rc, 0);
            long long total = 0;
            for (std::size_t i = 0; i < blockSizes.size(); ++i) {
                total += blockSizes[i];
                EXPECT_LE(blockSizes[i], 4 << 20);
                if (i + 1 < blockSizes.size()) {
                    // Every block may be at most 4 MiB. All but the last must be at least 64 KiB,
                    // since only the final one may be short.
                    EXPECT_GE(blockSizes[i], 64 << 10);
                }
            }
            EXPECT_EQ(total, static_cast<long long>(big.size()));
            EXPECT_EQ(readFile(out + "/big"), big);
            // The file is removed so that the cancelled pass can check that out is empty, which
            // shows cancellation leaves no partial file.
            std::remove((out + "/big").c_str());
        } else {
            EXPECT_EQ(rc, ERAR_UNKNOWN);
            // The callback answered -1 to its first call, so exactly one block was delivered
            // before RARProcessFile gave up with ERAR_UNKNOWN.
            EXPECT_EQ(blockSizes.size(), 1u);
            EXPECT_TRUE(listTree(out).empty());
        }
    }
}

TEST_P(ApiTest, DestNameExtractsToExactlyThatFile) {
    ArchiveLayout layout;
    layout.entries = {{.name = "deep/inside/a.txt", .data = "content"}};
    std::string arcName = write(layout);
    RAROpenArchiveData open{};
    open.ArcName = arcName.data();
    open.OpenMode = RAR_OM_EXTRACT;
    HANDLE h = RAROpenArchive(&open);
    ASSERT_NE(h, nullptr);
    RARHeaderData header{};
    ASSERT_EQ(RARReadHeader(h, &header), 0);
    std::string target = dir / "chosen.bin";
    EXPECT_EQ(RARProcessFile(h, RAR_EXTRACT, nullptr, target.data()), 0);
    // The archive holds one entry, so the next header read reports the end.
    EXPECT_EQ(RARReadHeader(h, &header), ERAR_END_ARCHIVE);
    RARCloseArchive(h);
    EXPECT_EQ(readFile(target), "content");
    EXPECT_EQ(listTree(dir.path()), (std::vector<std::string>{"chosen.bin", "t.rar"}));
}

TEST_P(ApiTest, CommentsLargerThanTheBufferAreCut) {
    ArchiveLayout layout;
    layout.comment = "0123456789";
    layout.entries = {{.name = "a", .data = "x", .comment = "entry note"}};
    std::string arcName = write(layout);
    char buf[16] = {};
    RAROpenArchiveData open{};
    open.ArcName = arcName.data();
    open.CmtBuf = buf;
    // The 10-character comment meets a buffer declared as 4 bytes, though the array has 16. The
    // open must cut the comment to 4 bytes, say ERAR_SMALL_BUF, and leave the byte after the cut
    // at zero.
    open.CmtBufSize = 4;
    HANDLE h = RAROpenArchive(&open);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(open.CmtState, unsigned{ERAR_SMALL_BUF});
    EXPECT_EQ(open.CmtSize, 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(buf[4], '\0');
    RARHeaderData header{};
    // The same array is reused at its full 16 bytes for the entry comment, which fits. Only RAR 4
    // returns the per-entry comment; RAR 5 reports CmtState 0.
    header.CmtBuf = buf;
    header.CmtBufSize = sizeof buf;
    ASSERT_EQ(RARReadHeader(h, &header), 0);
    if (GetParam() == Format::Rar4) {
        EXPECT_EQ(header.CmtState, 1u);
        EXPECT_EQ(std::string(buf, header.CmtSize), "entry note");
    } else {
        EXPECT_EQ(header.CmtState, 0u);
    }
    RARCloseArchive(h);
}

TEST_P(ApiTest, FindsTheArchiveBehindAStubAndRefusesOtherFiles) {
    ArchiveLayout layout;
    // The stub is 70000 bytes ending in the bare text "Rar!". The open has to get past both that
    // length and that partial match to reach the real signature.
    layout.sfxStub = std::string(70000, 'M') + "Rar!";
    layout.entries = {{.name = "a", .data = "x"}};
    RunResult r = runArchive(write(layout), RAR_TEST);
    EXPECT_EQ(r.openResult, 0);
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].code, 0);

    writeFile(dir / "plain.txt", "not an archive at all");
    // A readable file with no signature gives ERAR_BAD_ARCHIVE, while a path that does not exist
    // gives ERAR_EOPEN.
    EXPECT_EQ(runArchive(dir / "plain.txt", RAR_TEST).openResult, ERAR_BAD_ARCHIVE);
    EXPECT_EQ(runArchive(dir / "missing.rar", RAR_TEST).openResult, ERAR_EOPEN);
}

TEST_P(ApiTest, TruncatedArchivesReportBadData) {
    ArchiveLayout layout;
    layout.entries = {{.name = "a", .data = pattern(1000)}, {.name = "b", .data = "tail"}};
    std::string arc = write(layout);
    std::string bytes = readFile(arc);
    // Cut inside the first entry's data, then inside the second header.
    std::size_t cuts[] = {bytes.size() / 2, bytes.size() - 30};
    for (std::size_t cut : cuts) {
        writeFile(dir / "cut.rar", bytes.substr(0, cut));
        RunResult r = runArchive(dir / "cut.rar", RAR_TEST);
        ASSERT_EQ(r.openResult, 0);
        // A cut may surface either as the header walk's end code or as one entry's code, so either
        // one counts.
        bool sawBadData = r.endCode == ERAR_BAD_DATA;
        for (const auto& e : r.entries) sawBadData = sawBadData || e.code == ERAR_BAD_DATA;
        EXPECT_TRUE(sawBadData) << cut;
    }
}

TEST_P(ApiTest, TwoHandlesWorkSideBySide) {
    ArchiveLayout one, two;
    one.entries = {{.name = "1a", .data = "x"}, {.name = "1b", .data = "y"}};
    two.entries = {{.name = "2a", .data = "z"}};
    std::string a = write(one, "one.rar"), b = write(two, "two.rar");
    RAROpenArchiveData oa{}, ob{};
    oa.ArcName = a.data();
    ob.ArcName = b.data();
    HANDLE ha = RAROpenArchive(&oa), hb = RAROpenArchive(&ob);
    ASSERT_TRUE(ha && hb);
    // One header struct serves both handles. The interleaved reads show that each handle keeps its
    // own position: ha gives 1a then 1b, while hb ends after 2a.
    RARHeaderData h{};
    ASSERT_EQ(RARReadHeader(ha, &h), 0);
    EXPECT_STREQ(h.FileName, "1a");
    ASSERT_EQ(RARReadHeader(hb, &h), 0);
    EXPECT_STREQ(h.FileName, "2a");
    ASSERT_EQ(RARReadHeader(ha, &h), 0);
    EXPECT_STREQ(h.FileName, "1b");
    EXPECT_EQ(RARReadHeader(hb, &h), ERAR_END_ARCHIVE);
    RARCloseArchive(ha);
    RARCloseArchive(hb);
}

TEST_P(ApiTest, OpenRecordFlagsTellSolidAndComment) {
    struct FlagCase {
        const char* title;
        bool solid;
        std::string comment;
        unsigned flags;
    };
    const FlagCase cases[] = {
        {"plain", false, "", 0u},
        {"solid", true, "", RAR_ARCHIVE_SOLID},
        {"comment", false, "note", RAR_ARCHIVE_COMMENT},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.title);
        ArchiveLayout layout;
        layout.solid = c.solid;
        layout.comment = c.comment;
        layout.entries = {{.name = "a", .data = "1"}};
        std::string arc = write(layout, std::string(c.title) + ".rar");
        // runArchive reports the flags it got at open; each case must show only its own flag bit.
        EXPECT_EQ(runArchive(arc, RAR_SKIP).archiveFlags, c.flags);
        // Without a comment buffer the comment is still announced.
        RAROpenArchiveData open{};
        open.ArcName = arc.data();
        HANDLE h = RAROpenArchive(&open);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(open.Flags, c.flags);
        // With no CmtBuf, CmtState stays 0, yet the comment case still sets RAR_ARCHIVE_COMMENT in
        // Flags.
        EXPECT_EQ(open.CmtState, 0u);
        RARCloseArchive(h);
    }
}

TEST_P(ApiTest, FirstVolumeIsOnlyTakenBeforeTheFirstHeader) {
    ArchiveLayout layout;
    layout.entries = {{.name = "a", .data = "1"}, {.name = "b", .data = "2"}};
    std::string arc = write(layout);
    RAROpenArchiveData open{};
    open.ArcName = arc.data();
    HANDLE h = RAROpenArchive(&open);
    ASSERT_NE(h, nullptr);
    RARHeaderData header{};
    ASSERT_EQ(RARReadHeader(h, &header), 0);
    // Once a header has been read, RAROpenFirstVolume refuses with ERAR_UNKNOWN and leaves the
    // handle's position unchanged.
    EXPECT_EQ(RAROpenFirstVolume(h, &open), ERAR_UNKNOWN);
    EXPECT_EQ(RARReadHeader(h, &header), 0);  // the handle goes on where it was
    EXPECT_STREQ(header.FileName, "b");
    RARCloseArchive(h);
}

// Each test is instantiated for RAR 4 and RAR 5, named through formatName so failures show the
// format.
INSTANTIATE_TEST_SUITE_P(Formats, ApiTest, ::testing::Values(Format::Rar4, Format::Rar5),
                         [](const auto& info) { return formatName(info.param); });
