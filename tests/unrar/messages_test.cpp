// What the library says went wrong, beside the code: the entry, the place in the archive, and
// what failed there; and no exception ever leaves the C API.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;

namespace {

// A RAR 5 compressed block that says it carries tables, whose pre-code has no codes at all.
std::string blockWithEmptyTables() {
    // The check byte is derived from both the flags and the size byte, so changing either of them
    // means the check is recomputed here rather than kept by hand.
    const unsigned char flags = 0xC7;  // tables, last block, 8 bits in its last byte, 1 size byte
    const unsigned char size = 16;
    const unsigned char check = 0x5A ^ flags ^ size;
    // Three header bytes followed by `size` zero bytes, 19 bytes in all; the zero body is what
    // leaves the tables without codes.
    return std::string{static_cast<char>(flags), static_cast<char>(check), static_cast<char>(size)} +
           std::string(size, '\0');
}

// One case: the archive to write, the password to open it with, and the code and message the first
// failure must carry.
struct MessageCase {
    const char* name;
    ArchiveLayout layout;
    const char* password;
    int code;
    std::string message;  // "offset #" stands for any offset
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

// The first failure of the run: an entry's, or what ended the headers.
std::pair<int, std::string> firstFailure(const RunResult& r) {
    // Entries come first: the first one whose code is not ERAR_SUCCESS wins, even if the headers
    // also ended badly later.
    for (const EntryResult& e : r.entries)
        if (e.code != ERAR_SUCCESS) return {e.code, e.message};
    // Reached when every entry succeeded, for example when a damaged header stopped the listing
    // after the good entries; if the run ended cleanly too, this is the success code with its
    // message.
    return {r.endCode, r.endMessage};
}

// Offsets depend on the writer's layout: "offset 1234" reads "offset #".
std::string withoutOffsets(std::string m) {
    const std::string word = "offset ";
    // The search resumes one past each match, so every occurrence is handled: "offset 12 and
    // offset 7" becomes "offset # and offset #", while an "offset " not followed by digits stays
    // as it is.
    for (std::size_t at = m.find(word); at != std::string::npos; at = m.find(word, at + 1)) {
        std::size_t from = at + word.size(), to = from;
        while (to < m.size() && m[to] >= '0' && m[to] <= '9') ++to;
        if (to > from) m.replace(from, to - from, "#");
    }
    return m;
}

class Messages : public ::testing::TestWithParam<MessageCase> {
protected:
    TempDir dir;
};

TEST_P(Messages, NameWhatFailedAndWhere) {
    const MessageCase& c = GetParam();
    // Tested, not extracted, so nothing is written and the destination is empty; the first path
    // writeArchive returns is the one opened.
    RunResult r = runArchive(writeArchive(dir / "t.rar", c.layout).front(), RAR_TEST, "", c.password);
    auto [code, message] = firstFailure(r);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(withoutOffsets(message), c.message);
}

// Builds a RAR 5 layout from entries alone, for the cases below and the refusals.
ArchiveLayout rar5(std::vector<EntryLayout> entries) {
    return ArchiveLayout{.format = Format::Rar5, .entries = std::move(entries)};
}

// In DamagedHeader the first entry is sound and only the second header is bad, so the expected
// failure comes after a successful entry; UnknownMethod's message shows the method as 6 although
// the layout gives 0x36.
INSTANTIATE_TEST_SUITE_P(
    Cases, Messages,
    ::testing::Values(
        MessageCase{"DamagedHeader",
                    rar5({{.name = "a.txt", .data = "x"}, {.name = "b.txt", .data = "y", .badHeaderCrc = true}}),
                    nullptr, ERAR_BAD_DATA, "header at offset #: header checksum mismatch"},
        MessageCase{"DamagedRar4Header",
                    ArchiveLayout{.format = Format::Rar4,
                                  .entries = {{.name = "a.txt", .data = "x", .badHeaderCrc = true}}},
                    nullptr, ERAR_BAD_DATA, "header at offset #: header checksum mismatch"},
        MessageCase{"WrongPassword", rar5({{.name = "secret.txt", .data = "hidden", .password = "right"}}), "wrong",
                    ERAR_WRONG_PASSWORD, "secret.txt: wrong password"},
        MessageCase{"BadHuffmanTable",
                    rar5({{.name = "packed.bin", .data = blockWithEmptyTables(), .declaredSize = 100, .method = 0x31}}),
                    nullptr, ERAR_BAD_DATA, "packed.bin: data at offset #: bad Huffman table"},
        MessageCase{"ChecksumMismatch", rar5({{.name = "a.txt", .data = "abc", .badCrc = true}}), nullptr,
                    ERAR_BAD_DATA, "a.txt: CRC-32 mismatch"},
        MessageCase{"UnknownMethod", rar5({{.name = "a.txt", .data = "zz", .method = 0x36}}), nullptr,
                    ERAR_UNKNOWN_FORMAT, "a.txt: unknown packing: version 50, method 6"}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// Extraction's refusals say why, for rarx and the installer to show.
struct RefusalCase {
    const char* name;
    std::vector<EntryLayout> entries;
    std::string message;  // of the last entry
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Each case gets a fresh temporary folder, so refusals never see output of another case.
class Refusals : public ::testing::TestWithParam<RefusalCase> {
protected:
    TempDir dir;
};

// Only the last entry is checked; earlier entries exist to set up its conflict, as "f" does for
// "f/g".
TEST_P(Refusals, SayWhy) {
    const RefusalCase& c = GetParam();
    RunResult r = runArchive(writeArchive(dir / "t.rar", rar5(c.entries)).front(), RAR_EXTRACT, dir / "out");
    // A refused entry still gets its own result, so there is one result per entry.
    ASSERT_EQ(r.entries.size(), c.entries.size());
    EXPECT_EQ(r.entries.back().code, ERAR_ECREATE);
    EXPECT_EQ(r.entries.back().message, c.message);
}

// 300 bytes is longer than the 255-byte name limit of common Linux file systems, which makes
// creation fail with the system's own text.
const std::string kLongName(300, 'n');

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        RefusalCase{"DotDot", {{.name = "a/../../evil.txt", .data = "x"}},
                    "a/../../evil.txt: refused: \"..\" in the name leads out of the destination"},
        RefusalCase{"LinkLeadingOut", {{.name = "up", .symlinkTarget = "../.."}},
                    "up: refused: the link leads out of the destination"},
        RefusalCase{"CopyOfWhatThisRunDidNotWrite", {{.name = "leak", .copyOf = "elsewhere"}},
                    "leak: refused: its source \"elsewhere\" is not a file this run extracted"},
        RefusalCase{"NameLongerThanTheSystemAllows", {{.name = kLongName, .data = "x"}},
                    kLongName + ": cannot create: File name too long"},
        RefusalCase{"FolderWhereAFileIs", {{.name = "f", .data = "x"}, {.name = "f/g", .data = "y"}},
                    "f/g: \"f\" is not a folder"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// Throws from inside the library's data callback, so the exception has to cross the C API.
int throwingCallback(unsigned char*, int) { throw std::runtime_error("callback failed"); }

TEST(CBoundary, AnExceptionThroughACallbackBecomesACode) {
    TempDir dir;
    ArchiveLayout layout = rar5({{.name = "a.txt", .data = "abc"}, {.name = "b.txt", .data = "def"}});
    HANDLE h = openArchive(writeArchive(dir / "t.rar", layout).front(), RAR_OM_EXTRACT);
    ASSERT_NE(h, nullptr);
    RARSetProcessDataProc(h, throwingCallback);
    RARHeaderData header{};
    ASSERT_EQ(RARReadHeader(h, &header), ERAR_SUCCESS);
    // The exception becomes ERAR_UNKNOWN, and its what() text becomes the handle's last message.
    EXPECT_EQ(RARProcessFile(h, RAR_TEST, nullptr, nullptr), ERAR_UNKNOWN);
    EXPECT_STREQ(RARLastMessage(h), "callback failed");
    // The handle goes on.
    RARSetProcessDataProc(h, nullptr);
    ASSERT_EQ(RARReadHeader(h, &header), ERAR_SUCCESS);
    EXPECT_STREQ(header.FileName, "b.txt");
    EXPECT_EQ(RARProcessFile(h, RAR_TEST, nullptr, nullptr), ERAR_SUCCESS);
    // A successful entry clears the message the failure left behind.
    EXPECT_STREQ(RARLastMessage(h), "");
    EXPECT_EQ(RARCloseArchive(h), ERAR_SUCCESS);
}

}  // namespace
