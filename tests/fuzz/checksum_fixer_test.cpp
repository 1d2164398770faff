// The fuzzers' checksum fixer: an archive with wrong header and data checksums tests clean after it.
#include <gtest/gtest.h>

#include "checksum_fixer.h"
#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;

namespace {

// Runs each test once per archive format, and names each instance by formatName.
class ChecksumFixer : public ::testing::TestWithParam<Format> {};

}  // namespace

TEST_P(ChecksumFixer, MakesWrongChecksumsRight) {
    TempDir dir;
    ArchiveLayout layout;
    layout.format = GetParam();
    layout.comment = "note";
    // Entry a has both checksums wrong, directory d only its header's, and d/b only its data's, so
    // each kind of fix is needed somewhere.
    layout.entries = {{.name = "a", .data = "alpha", .badCrc = true, .badHeaderCrc = true},
                      {.name = "d", .directory = true, .badHeaderCrc = true},
                      {.name = "d/b", .data = "beta", .badCrc = true}};
    writeArchive(dir / "t.rar", layout);
    std::string bytes = readFile(dir / "t.rar");
    for (bool storedData : {false, true}) {
        SCOPED_TRACE(storedData ? "with data" : "headers only");
        // Each pass starts from the unfixed bytes, because the fixer writes in place.
        std::string fixed = bytes;
        fuzz::fixChecksums(reinterpret_cast<std::uint8_t*>(fixed.data()), fixed.size(), storedData);
        writeFile(dir / "f.rar", fixed);
        RunResult r = runArchive(dir / "f.rar", RAR_TEST);
        // Reading back the comment shows that the header carrying it also passes its check.
        EXPECT_EQ(r.comment, "note");
        ASSERT_EQ(r.entries.size(), 3u);
        // With headers fixed only, the data checksums of a and d/b stay wrong, so both report
        // ERAR_BAD_DATA while the walk still reaches the end.
        EXPECT_EQ(r.entries[0].code, storedData ? 0 : ERAR_BAD_DATA);
        EXPECT_EQ(r.entries[1].code, 0);
        EXPECT_EQ(r.entries[2].code, storedData ? 0 : ERAR_BAD_DATA);
        EXPECT_EQ(r.endCode, ERAR_END_ARCHIVE);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ChecksumFixer, ::testing::Values(Format::Rar4, Format::Rar5),
                         [](const auto& info) { return formatName(info.param); });
