// The RAR 1.5 and 2.x archives of the corpus through the C API: packed archive and file comments,
// and entries whose unpacked bytes must match the sizes and CRCs their headers and dumps give.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_checks.h"
#include "unrar.h"

namespace {

// The values the header must report for one entry, in archive order.
struct FileCase {
    std::string name;
    unsigned size;
    unsigned crc;
    std::string comment;
    bool extract;  // false: encrypted, left to the encryption tests
};

struct ArchiveCase {
    std::string archive;
    std::string comment;
    std::vector<FileCase> files;
};

void PrintTo(const ArchiveCase& c, std::ostream* os) { *os << c.archive; }

// Counts the bytes the data callback receives for the current entry; it is reset before each
// entry.
unsigned long long g_received = 0;
int countData(unsigned char*, int size) {
    g_received += static_cast<unsigned>(size);
    return 1;
}

// Only CmtState 1 yields text. strnlen stops at the first NUL or after size bytes, whichever comes
// first.
std::string text(const char* buf, unsigned state, unsigned size) {
    if (state != 1) return "";
    return std::string(buf, strnlen(buf, size));
}

class OldRarCorpus : public testing::TestWithParam<ArchiveCase> {};

TEST_P(OldRarCorpus, UnpacksCommentsAndEntries) {
    const ArchiveCase& c = GetParam();
    ZANDRI_NEED_CORPUS();
    std::filesystem::path path = std::filesystem::path(ZANDRI_CORPUS_DIR) / "rarfile" / c.archive;
    ASSERT_TRUE(std::filesystem::exists(path)) << "missing from the corpus";

    std::string name = path.string();
    // Both comment buffers are 4096 bytes, and CmtBufSize tells the library that limit.
    std::vector<char> comment(4096);
    RAROpenArchiveData open{};
    open.ArcName = name.data();
    open.OpenMode = RAR_OM_EXTRACT;
    open.CmtBuf = comment.data();
    open.CmtBufSize = static_cast<unsigned>(comment.size());
    HANDLE h = RAROpenArchive(&open);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(open.OpenResult, 0u);
    EXPECT_EQ(text(comment.data(), open.CmtState, open.CmtSize), c.comment);
    // One callback serves the whole archive, so g_received must be zeroed for each entry.
    RARSetProcessDataProc(h, countData);

    for (const FileCase& f : c.files) {
        std::vector<char> fileComment(4096);
        RARHeaderData header{};
        header.CmtBuf = fileComment.data();
        header.CmtBufSize = static_cast<unsigned>(fileComment.size());
        // Headers are read in sequence, so files must list the entries in the archive's order.
        ASSERT_EQ(RARReadHeader(h, &header), ERAR_SUCCESS) << f.name;
        EXPECT_EQ(std::string(header.FileName), f.name);
        EXPECT_EQ(header.UnpSize, f.size) << f.name;
        EXPECT_EQ(header.FileCRC, f.crc) << f.name;
        EXPECT_EQ(text(fileComment.data(), header.CmtState, header.CmtSize), f.comment) << f.name;
        g_received = 0;
        if (f.extract) {
            // Testing checks the CRC of what was unpacked against the header's.
            EXPECT_EQ(RARProcessFile(h, RAR_TEST, nullptr, nullptr), ERAR_SUCCESS) << f.name;
            // Every unpacked byte passes through the callback, so the count equals the header's
            // size.
            EXPECT_EQ(g_received, f.size) << f.name;
        } else {
            // No password is given, so the encrypted entries are only skipped.
            EXPECT_EQ(RARProcessFile(h, RAR_SKIP, nullptr, nullptr), ERAR_SUCCESS) << f.name;
        }
    }
    RARHeaderData end{};
    // The next read must report the archive's end, so files must name every entry.
    EXPECT_EQ(RARReadHeader(h, &end), ERAR_END_ARCHIVE);
    RARCloseArchive(h);
}

INSTANTIATE_TEST_SUITE_P(
    Archives, OldRarCorpus,
    testing::Values(
        ArchiveCase{"rar15-comment.rar",
                    "RARcomment -----",
                    {{"FILE1.TXT", 7, 0xe27f07a9, "file1comment -----", true},
                     {"FILE2.TXT", 8, 0x3c4306f7, "file2comment -----", true}}},
        ArchiveCase{"rar15-comment-lock.rar",
                    "RARcomment -----",
                    {{"FILE1.TXT", 7, 0xe27f07a9, "file1comment -----", true},
                     {"FILE2.TXT", 8, 0x3c4306f7, "file2comment -----", true}}},
        ArchiveCase{"rar202-comment-nopsw.rar",
                    "RARcomment",
                    {{"FILE1.TXT", 7, 0x7a197dba, "file1comment", true},
                     {"FILE2.TXT", 7, 0x785fc3e3, "file2comment", true}}},
        ArchiveCase{"rar202-comment-psw.rar",
                    "RARcomment",
                    {{"FILE1.TXT", 7, 0x7a197dba, "file1comment", false},
                     {"FILE2.TXT", 7, 0x785fc3e3, "file2comment", false}}},
        ArchiveCase{"rar2-unix-owner.rar", "", {{"file.txt", 4, 0x7e3265a8, "", true}}}),
    [](const testing::TestParamInfo<ArchiveCase>& info) {
        // Drops the last four characters (".rar") and turns each non-alphanumeric character into
        // '_'; for example, "rar15-comment-lock.rar" becomes "rar15_comment_lock".
        std::string n = info.param.archive.substr(0, info.param.archive.size() - 4);
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
