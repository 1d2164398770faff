// Large stored entries, whose files the system copies from the volumes while the library reads
// the same bytes for the checksums and the data callback.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "os.h"
#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;

namespace {

// The generator is seeded, so the same seed always gives the same bytes and the expected data can
// be rebuilt in the test; each 32-bit draw keeps only its low byte through the cast.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

// What the data callback was handed, block by block.
std::vector<std::string> blocks;
// A 1-based block count at which onData returns -1; -1 never matches, because blocks.size() is at
// least 1 once a block has been pushed.
int cancelAtBlock = -1;

// Keeps a copy of each block in order, then returns -1 on the block whose count equals
// cancelAtBlock and 1 on every other block.
int onData(unsigned char* data, int size) {
    blocks.emplace_back(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    return static_cast<int>(blocks.size()) == cancelAtBlock ? -1 : 1;
}

// None and BadChecksum keep the archive in one volume; each of the other kinds makes the writer
// split it into volumes.
enum class Harm { None, SplitOverVolumes, CallbackCancels, VolumeCutShort, BadChecksum };

struct CopyCase {
    const char* name;
    Format format;
    Harm harm;
    int code;  // of RARProcessFile for the large entry
};

// Case names repeat across formats, so the format is printed too, to tell failing cases apart.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name << ", " << c.format; }

class StoredCopyTest : public ::testing::TestWithParam<CopyCase> {
protected:
    TempDir dir;
};

}  // namespace

TEST_P(StoredCopyTest, FileHoldsTheEntryOrNothing) {
    const CopyCase& c = GetParam();
    // The data is 3,158,073 bytes. Two volumes of 1300 KiB (1,331,200 bytes each) hold at most
    // 2,662,400 bytes, so a split archive has at least three volumes and volumes[1] exists.
    const std::string data = randomBytes((3 << 20) + 12345, 7);
    ArchiveLayout layout;
    layout.format = c.format;
    layout.entries = {{.name = "big.bin", .data = data, .badCrc = c.harm == Harm::BadChecksum},
                      {.name = "after.txt", .data = "after"}};
    // CallbackCancels is split too, so a cancel can also fall in the copy across volumes.
    if (c.harm != Harm::None && c.harm != Harm::BadChecksum) layout.volumeSize = 1300 << 10;
    std::vector<std::string> volumes = writeArchive(dir / "a.rar", layout);
    // Shortens the second volume to 614,400 of its bytes, so part of big.bin's data is gone.
    if (c.harm == Harm::VolumeCutShort) std::filesystem::resize_file(volumes[1], 600 << 10);
    blocks.clear();
    // The third call to onData returns -1.
    cancelAtBlock = c.harm == Harm::CallbackCancels ? 3 : -1;

    RunResult r = runArchive(volumes[0], RAR_EXTRACT, dir / "out", nullptr, onData);
    ASSERT_FALSE(r.entries.empty());
    EXPECT_EQ(r.entries[0].code, c.code) << r.entries[0].message;
    // A failed entry must not leave a whole or partial big.bin behind.
    if (c.code != ERAR_SUCCESS) {
        EXPECT_FALSE(exists(dir / "out/big.bin"));
        return;
    }
    EXPECT_EQ(readFile(dir / "out/big.bin"), data);
    EXPECT_EQ(readFile(dir / "out/after.txt"), "after");
    // The callback sees the same bytes, in blocks of 64 KiB to 4 MiB (the last may be shorter).
    std::string seen;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // The test is i < size - 2, so the final two blocks are exempt: for example, the short
        // tail of big.bin and the 5-byte block of after.txt.
        if (i + 1 < blocks.size() - 1) {
            EXPECT_GE(blocks[i].size(), 64u << 10) << i;
            EXPECT_LE(blocks[i].size(), 4u << 20) << i;
        }
        seen += blocks[i];
    }
    // The blocks, joined in order, give both entries' bytes with nothing missing, repeated or
    // added.
    EXPECT_EQ(seen, data + "after");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredCopyTest,
    ::testing::Values(CopyCase{"OneVolume", Format::Rar4, Harm::None, ERAR_SUCCESS},
                      CopyCase{"OneVolume", Format::Rar5, Harm::None, ERAR_SUCCESS},
                      CopyCase{"SplitOverVolumes", Format::Rar4, Harm::SplitOverVolumes, ERAR_SUCCESS},
                      CopyCase{"SplitOverVolumes", Format::Rar5, Harm::SplitOverVolumes, ERAR_SUCCESS},
                      CopyCase{"CallbackCancels", Format::Rar5, Harm::CallbackCancels, ERAR_UNKNOWN},
                      CopyCase{"VolumeCutShort", Format::Rar4, Harm::VolumeCutShort, ERAR_BAD_DATA},
                      CopyCase{"VolumeCutShort", Format::Rar5, Harm::VolumeCutShort, ERAR_BAD_DATA},
                      CopyCase{"BadChecksum", Format::Rar5, Harm::BadChecksum, ERAR_BAD_DATA}),
    [](const auto& info) { return std::string(info.param.name) + "_" + formatName(info.param.format); });

namespace {

// Copies n bytes, starting at offset in the source, to the target after its 4-byte head. copied is
// both the expected return value and the length of the data that must land.
struct RangeCase {
    const char* name;
    std::uint64_t offset;
    std::uint64_t n;
    // The starting value of the atomic flag; when it starts true, nothing is expected to be
    // copied.
    bool stop;
    bool otherFileSystem;  // the target in shared memory: the copy crosses file systems
    std::uint64_t copied;
};

class CopyRangeTest : public ::testing::TestWithParam<RangeCase> {};

}  // namespace

TEST_P(CopyRangeTest, CopiesWhatTheSourceHolds) {
    const RangeCase& c = GetParam();
    TempDir dir;
    const std::string data = randomBytes(10 << 20, 3);
    writeFile(dir / "from", data);
    // Without /dev/shm, the target falls back to the temporary folder, and that case then copies
    // within one file system. The pid in the name keeps parallel runs apart.
    const std::string to = c.otherFileSystem && std::filesystem::is_directory("/dev/shm")
                               ? "/dev/shm/copy-range-test-" + std::to_string(::getpid())
                               : dir / "to";
    int from = ::open((dir / "from").c_str(), O_RDONLY | O_CLOEXEC);
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(from, 0);
    ASSERT_GE(out, 0);
    // The head must survive, so copyRange has to write at the target's current offset.
    ASSERT_EQ(::write(out, "head", 4), 4);
    std::atomic<bool> stop{c.stop};
    EXPECT_EQ(unrar::os::copyRange(from, c.offset, out, c.n, stop), c.copied);
    ::close(from);
    ::close(out);
    EXPECT_EQ(readFile(to), "head" + data.substr(c.offset, c.copied));
    std::filesystem::remove(to);
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyRangeTest,
                         ::testing::Values(RangeCase{"Whole", 0, 10 << 20, false, false, 10 << 20},
                                           RangeCase{"Middle", 12345, 9 << 20, false, false, 9 << 20},
                                           RangeCase{"PastTheEnd", 5 << 20, 8 << 20, false, false, 5 << 20},
                                           RangeCase{"Stopped", 0, 10 << 20, true, false, 0},
                                           RangeCase{"AcrossFileSystems", 100, 10 << 20, false, true, (10 << 20) - 100}),
                         [](const auto& info) { return std::string(info.param.name); });
