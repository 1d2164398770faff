// Archives cut short at every byte: the run says so where the archive ends, and the entries before
// the cut are still listed, tested and extracted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;
namespace fs = std::filesystem;

namespace {

class Truncation : public ::testing::TestWithParam<Format> {
protected:
    // The archive's size up to and including its first `count` entries, without an end block.
    std::size_t sizeUpTo(ArchiveLayout layout, std::size_t count) {
        layout.entries.resize(count);
        layout.endBlock = false;
        writeArchive(dir / "part.rar", layout);
        return static_cast<std::size_t>(fs::file_size(dir / "part.rar"));
    }
    TempDir dir;
};

bool failed(const RunResult& r) {
    if (r.openResult != 0 || r.endCode != ERAR_END_ARCHIVE) return true;
    return std::any_of(r.entries.begin(), r.entries.end(), [](const EntryResult& e) { return e.code != 0; });
}

}  // namespace

TEST_P(Truncation, EveryCutIsReportedAndKeepsTheEntriesBeforeIt) {
    ArchiveLayout layout;
    layout.format = GetParam();
    layout.entries = {{.name = "a.txt", .data = "first entry data\nfirst entry data\n"},
                      {.name = "b", .directory = true},
                      {.name = "b/c.txt", .data = "second\nsecond\n"}};
    writeArchive(dir / "full.rar", layout);
    const std::string full = readFile(dir / "full.rar");
    // Where each entry's header starts, and where the last one ends.
    std::vector<std::size_t> boundaries;
    for (std::size_t k = 0; k <= layout.entries.size(); ++k) boundaries.push_back(sizeUpTo(layout, k));

    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        writeFile(dir / "cut.rar", full.substr(0, cut));
        std::size_t whole = 0;
        while (whole < layout.entries.size() && boundaries[whole + 1] <= cut) ++whole;
        // A RAR 1.5-4 archive may have been made without an end block, so one that stops right
        // after an entry cannot be told from a cut one. Every RAR 5.0 volume has its end block.
        bool endsCleanly = GetParam() == Format::Rar4 &&
                           std::find(boundaries.begin(), boundaries.end(), cut) != boundaries.end();
        for (int op : {RAR_SKIP, RAR_TEST, RAR_EXTRACT}) {
            SCOPED_TRACE("operation " + std::to_string(op));
            fs::remove_all(dir / "out");
            fs::create_directory(dir / "out");
            RunResult r = runArchive(dir / "cut.rar", op, dir / "out");
            EXPECT_EQ(failed(r), !endsCleanly);
            ASSERT_GE(r.entries.size(), whole);
            for (std::size_t k = 0; k < whole; ++k) EXPECT_EQ(r.entries[k].code, 0) << layout.entries[k].name;
            if (op != RAR_EXTRACT) continue;
            for (std::size_t k = 0; k < whole; ++k) {
                const EntryLayout& e = layout.entries[k];
                if (e.directory)
                    EXPECT_TRUE(fs::is_directory(dir / "out/" + e.name));
                else
                    EXPECT_EQ(readFile(dir / "out/" + e.name), e.data);
            }
            if (whole < layout.entries.size() && !layout.entries[whole].directory) {
                EXPECT_FALSE(exists(dir / "out/" + layout.entries[whole].name)) << "a cut entry is left behind";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Truncation, ::testing::Values(Format::Rar4, Format::Rar5),
                         [](const auto& info) { return formatName(info.param); });
