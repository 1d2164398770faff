// The library's additions to the classic C API: the whole entry (RARGetEntryInfo), callbacks with
// the caller's pointer, the reason of a failed open, the version, the overwrite modes, and the
// directory times an extraction leaves.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "rar_writer.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;

namespace {

// Opens the archive and calls onEntry for every header until it returns false; the handle is
// closed afterwards.
void eachEntry(const std::string& archive, unsigned mode, const std::function<bool(HANDLE)>& onEntry) {
    // ASSERT_NE inside this void helper returns only from eachEntry, so a failed open skips
    // onEntry and the close. There is no handle to ask, so the reason is read through the null
    // handle.
    HANDLE h = openArchive(archive, mode);
    ASSERT_NE(h, nullptr) << RARLastMessage(nullptr);
    RARHeaderData header{};
    // The loop ends on the first code other than ERAR_SUCCESS, so the end of the archive and a
    // broken header look the same here. Callers that care about the ending code use runArchive
    // instead.
    while (RARReadHeader(h, &header) == ERAR_SUCCESS)
        if (!onEntry(h)) break;
    // This close runs after a normal end and after onEntry returned false. It is skipped only when
    // the open itself failed.
    RARCloseArchive(h);
}

// StructSize is set to the whole record so the library fills every field. EXPECT_EQ is used rather
// than ASSERT_EQ because gtest's ASSERT macros cannot return a value from a function.
RAREntryInfo infoOf(HANDLE h) {
    RAREntryInfo info{};
    info.StructSize = sizeof info;
    EXPECT_EQ(RARGetEntryInfo(h, &info), ERAR_SUCCESS);
    return info;
}

// Every entry's info, with copies of its texts (which last only until the next header).
struct Listed {
    RAREntryInfo info;
    std::string name, target;
};
// The strings are built inside the callback, while the current header is still the one the
// pointers belong to. They are copied before eachEntry reads the next header.
std::vector<Listed> listEntries(const std::string& archive) {
    std::vector<Listed> all;
    eachEntry(archive, RAR_OM_LIST, [&](HANDLE h) {
        RAREntryInfo info = infoOf(h);
        all.push_back(Listed{info, info.FileName, info.LinkTarget});
        return true;
    });
    return all;
}

class Extensions : public ::testing::TestWithParam<Format> {
protected:
    // The layout is taken by value, so setting the format from the test parameter leaves the
    // caller's copy alone. The returned list holds the written volume paths, and front() is the
    // first one.
    std::vector<std::string> write(ArchiveLayout layout, const std::string& name = "t.rar") {
        layout.format = GetParam();
        return writeArchive(dir / name, layout);
    }
    TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(BothFormats, Extensions, ::testing::Values(Format::Rar4, Format::Rar5),
                         [](const auto& info) { return formatName(info.param); });

TEST_P(Extensions, EntryInfoHasTheWholeNameAndSizesBeyond4GiB) {
    // The name is 250 + 1 + 400 + 4 = 655 characters. It passes through whole only if
    // RARGetEntryInfo does not cut it to a fixed buffer.
    const std::string longName = std::string(250, 'd') + "/" + std::string(400, 'n') + ".txt";
    ArchiveLayout layout;
    layout.entries = {{.name = longName, .data = "abc"},
                      {.name = "big.bin", .data = "xyz", .declaredSize = (5ull << 30) + 3}};
    std::vector<Listed> seen = listEntries(write(layout).front());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, longName);
    EXPECT_EQ(seen[0].info.UnpSize, 3u);
    EXPECT_EQ(seen[0].info.PackSize, 3u);
    EXPECT_EQ(seen[0].info.Format, GetParam() == Format::Rar5 ? unsigned{RAR_FORMAT_RAR50} : unsigned{RAR_FORMAT_RAR15});
    EXPECT_EQ(seen[0].info.HashKind, unsigned{RAR_HASH_CRC32});
    EXPECT_EQ(seen[0].info.FileCRC, 0x352441c2u);  // CRC-32 of "abc"
    EXPECT_EQ(seen[0].info.MTime.Present, 1u);
    EXPECT_EQ(seen[0].info.MTime.Seconds, 1700000000);
    EXPECT_EQ(seen[1].info.UnpSize, (5ull << 30) + 3);
    EXPECT_EQ(seen[1].info.UnpSizeUnknown, 0u);
}

TEST_P(Extensions, SplitEntryTellsItsWholeChecksumOnlyOncePassed) {
    ArchiveLayout layout;
    // Ten bytes in volumes of 6 put the first 6 packed bytes in the first volume. Before the entry
    // is passed, only that part is known, and no whole checksum.
    layout.volumeSize = 6;
    layout.entries = {{.name = "a.txt", .data = "0123456789"}};
    const std::string arc = write(layout, "set.rar").front();
    int entries = 0;
    eachEntry(arc, RAR_OM_LIST, [&](HANDLE h) {
        ++entries;
        RAREntryInfo before = infoOf(h);
        EXPECT_EQ(before.HashKind, unsigned{RAR_HASH_NONE});
        EXPECT_EQ(before.PackSize, 6u);
        // Skipping walks through the remaining volumes. Afterwards the info covers the whole
        // entry: PackSize grows from 6 to 10, and the checksum kind appears.
        EXPECT_EQ(RARProcessFile(h, RAR_SKIP, nullptr, nullptr), ERAR_SUCCESS);
        RAREntryInfo after = infoOf(h);
        EXPECT_EQ(after.HashKind, unsigned{RAR_HASH_CRC32});
        EXPECT_EQ(after.FileCRC, 0xa684c7c6u);  // CRC-32 of the whole "0123456789", no part's
        EXPECT_EQ(after.PackSize, 10u);
        // ArcName still names the first volume, the one the handle was opened on, even after the
        // skip crossed into the next volume.
        EXPECT_EQ(std::string(after.ArcName), arc);
        return true;
    });
    // The entry is reported once even though its data spans two volumes.
    EXPECT_EQ(entries, 1);
}

TEST(ExtensionsRar5, EntryInfoHasTimesToTheStoredPrecisionChecksumKindsAndLinks) {
    TempDir dir;
    ArchiveLayout layout;
    layout.format = Format::Rar5;
    layout.entries = {
        {.name = "precise.txt", .data = "t", .mtime = 1600000000, .mtimeNanoseconds = 123456700},
        {.name = "blake.txt", .data = "b", .blake2 = true},
        {.name = "keyed.txt", .data = "k", .password = "pw", .keyedChecksums = true},
        {.name = "plain-secret.txt", .data = "s", .password = "pw"},
        {.name = "link", .symlinkTarget = "precise.txt"},
    };
    const std::string arc = writeArchive(dir / "t.rar", layout).front();
    std::vector<Listed> seen = listEntries(arc);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].info.MTime.Seconds, 1600000000);
    // The nanoseconds given to the writer come back unchanged, not rounded to whole seconds.
    EXPECT_EQ(seen[0].info.MTime.Nanoseconds, 123456700u);
    // No creation time was written for this entry, so Present stays 0 rather than holding a zero
    // time.
    EXPECT_EQ(seen[0].info.CTime.Present, 0u);
    const RAREntryInfo& blake = seen[1].info;
    EXPECT_EQ(blake.HashKind, unsigned{RAR_HASH_BLAKE2});
    // This only shows that the 32-byte hash was filled with something. It does not check the
    // value.
    EXPECT_NE(std::vector<unsigned char>(blake.Hash, blake.Hash + 32), std::vector<unsigned char>(32, 0));
    EXPECT_EQ(seen[2].info.HashKind, unsigned{RAR_HASH_KEYED | RAR_HASH_CRC32});
    // For a keyed checksum the listing reports FileCRC as 0. Whether the keyed value fits the
    // password is checked by the test run below.
    EXPECT_EQ(seen[2].info.FileCRC, 0u);
    EXPECT_EQ(seen[3].info.HashKind, unsigned{RAR_HASH_CRC32});
    // Encryption without keyed checksums still reports a plain CRC32 kind. The encrypted flag
    // tells the two cases apart.
    EXPECT_EQ(seen[3].info.Flags & RHDF_ENCRYPTED, unsigned{RHDF_ENCRYPTED});
    EXPECT_EQ(seen[4].info.LinkKind, unsigned{RAR_LINK_UNIX_SYMLINK});
    EXPECT_EQ(seen[4].target, "precise.txt");
    // An entry that is not a link yields an empty target string.
    EXPECT_EQ(seen[0].target, "");

    // The keyed value is right for the password: the entry tests good.
    RunResult r = runArchive(arc, RAR_TEST, "", "pw");
    ASSERT_EQ(r.entries.size(), 5u);
    EXPECT_EQ(r.entries[2].code, ERAR_SUCCESS) << r.entries[2].message;
}

TEST(ExtensionsApi, EntryInfoFillsAnOlderSmallerRecordAsFarAsItGoes) {
    TempDir dir;
    ArchiveLayout layout;
    layout.entries = {{.name = "a.txt", .data = "abc"}};
    const std::string arc = writeArchive(dir / "t.rar", layout).front();
    eachEntry(arc, RAR_OM_LIST, [&](HANDLE h) {
        // A record that ends after FileName: the bytes behind it stay as they were.
        constexpr std::size_t kSmall = offsetof(RAREntryInfo, ArcName);
        RAREntryInfo record;
        // The 0xAB fill makes any byte written past kSmall stand out, because the tail is compared
        // against it afterwards.
        std::memset(&record, 0xAB, sizeof record);
        record.StructSize = kSmall;
        EXPECT_EQ(RARGetEntryInfo(h, &record), ERAR_SUCCESS);
        // The library leaves the caller's StructSize as given instead of raising it to its own
        // size.
        EXPECT_EQ(record.StructSize, kSmall);
        EXPECT_STREQ(record.FileName, "a.txt");
        const auto* tail = reinterpret_cast<const unsigned char*>(&record) + kSmall;
        // Every byte of the tail is checked, and the index is printed on failure so a write past
        // the end is located.
        for (std::size_t i = 0; i < sizeof record - kSmall; ++i) EXPECT_EQ(tail[i], 0xAB) << i;
        // Returning false stops after the first entry, which is all this check needs.
        return false;
    });
}

TEST(ExtensionsApi, EntryInfoWithoutAnEntryFailsAndKeepsTheLastMessage) {
    TempDir dir;
    ArchiveLayout layout;
    layout.entries = {{.name = "a.txt", .data = "abc", .badCrc = true}};
    const std::string arc = writeArchive(dir / "t.rar", layout).front();
    HANDLE h = openArchive(arc, RAR_OM_EXTRACT);
    ASSERT_NE(h, nullptr);
    RAREntryInfo info{};
    info.StructSize = sizeof info;
    // No header has been read yet, so there is no entry to describe and the call fails.
    EXPECT_EQ(RARGetEntryInfo(h, &info), ERAR_UNKNOWN);
    RARHeaderData header{};
    ASSERT_EQ(RARReadHeader(h, &header), ERAR_SUCCESS);
    // The bad checksum fails the test run. The message saved here must name the entry.
    EXPECT_EQ(RARProcessFile(h, RAR_TEST, nullptr, nullptr), ERAR_BAD_DATA);
    const std::string message = RARLastMessage(h);
    EXPECT_NE(message.find("a.txt"), std::string::npos) << message;
    EXPECT_EQ(RARGetEntryInfo(h, &info), ERAR_SUCCESS);
    // A successful RARGetEntryInfo leaves the last failure message in place rather than clearing
    // it.
    EXPECT_EQ(RARLastMessage(h), message);
    EXPECT_EQ(RARGetEntryInfo(h, nullptr), ERAR_UNKNOWN);
    EXPECT_EQ(RARGetEntryInfo(nullptr, &info), ERAR_UNKNOWN);
    RARCloseArchive(h);
}

// One instance is shared by both callbacks through the user pointer given to RARSetCallbacks.
struct Collected {
    std::string data;
    std::vector<std::string> asked;
    std::string rename;  // the name the volume callback answers with
};

// Each chunk is appended in order. Returning 1 lets the run go on, and the run in the tests
// succeeds with it.
int collectData(void* user, const unsigned char* data, size_t size) {
    static_cast<Collected*>(user)->data.append(reinterpret_cast<const char*>(data), size);
    return 1;
}

// Only RAR_VOL_ASK is answered; other modes return 1. The name asked for is recorded. The call
// returns 0 when no rename is pending or it would not fit, because the copy needs size() + 1 bytes
// with the terminator. After one answer, rename is cleared, so a second ask returns 0.
int renameVolume(void* user, char* name, size_t size, int mode) {
    auto& c = *static_cast<Collected*>(user);
    if (mode != RAR_VOL_ASK) return 1;
    c.asked.emplace_back(name);
    if (c.rename.empty() || c.rename.size() >= size) return 0;
    std::memcpy(name, c.rename.c_str(), c.rename.size() + 1);
    c.rename.clear();
    return 1;
}

TEST(ExtensionsApi, CallbacksGetTheCallersPointer) {
    TempDir dir;
    ArchiveLayout layout;
    // Ten bytes in volumes of 4 give the three volumes asserted below. The last of them is moved
    // away.
    layout.volumeSize = 4;
    layout.entries = {{.name = "a.txt", .data = "0123456789"}};
    std::vector<std::string> volumes = writeArchive(dir / "set.rar", layout);
    ASSERT_EQ(volumes.size(), 3u);
    // The last volume moved away: the callback names its new place.
    const std::string moved = dir / "elsewhere.rar";
    // Moving the third volume makes the library ask for it when the entry reaches its last part.
    ASSERT_EQ(rename(volumes[2].c_str(), moved.c_str()), 0);

    Collected c;
    c.rename = moved;
    HANDLE h = openArchive(volumes[0], RAR_OM_EXTRACT);
    ASSERT_NE(h, nullptr);
    // The callbacks are set after the open and before the first header, so they are in place for
    // the whole entry.
    RARSetCallbacks(h, renameVolume, collectData, &c);
    RARHeaderData header{};
    ASSERT_EQ(RARReadHeader(h, &header), ERAR_SUCCESS);
    EXPECT_EQ(RARProcessFile(h, RAR_TEST, nullptr, nullptr), ERAR_SUCCESS) << RARLastMessage(h);
    RARCloseArchive(h);
    EXPECT_EQ(c.data, "0123456789");
    // Only the missing volume was asked for, under its old name. The second volume was found where
    // it was written.
    EXPECT_EQ(c.asked, std::vector<std::string>{volumes[2]});
}

TEST(ExtensionsApi, AClassicCallbackReplacesTheOneWithAPointer) {
    TempDir dir;
    ArchiveLayout layout;
    layout.entries = {{.name = "a.txt", .data = "abc"}};
    const std::string arc = writeArchive(dir / "t.rar", layout).front();
    // A lambda that captures nothing converts to a plain function pointer, so the count must be
    // static. It is reset first so a repeated run starts from 0.
    static int classicBytes = 0;
    classicBytes = 0;
    Collected c;
    HANDLE h = openArchive(arc, RAR_OM_EXTRACT);
    ASSERT_NE(h, nullptr);
    RARSetCallbacks(h, nullptr, collectData, &c);
    // The classic data callback is set after the one with a pointer and takes its place. That is
    // why all 3 bytes reach classicBytes and c.data stays empty.
    RARSetProcessDataProc(h, [](unsigned char*, int size) {
        classicBytes += size;
        return 1;
    });
    RARHeaderData header{};
    ASSERT_EQ(RARReadHeader(h, &header), ERAR_SUCCESS);
    EXPECT_EQ(RARProcessFile(h, RAR_TEST, nullptr, nullptr), ERAR_SUCCESS);
    RARCloseArchive(h);
    EXPECT_EQ(classicBytes, 3);
    EXPECT_EQ(c.data, "");
}

TEST(ExtensionsApi, AFailedOpenSaysWhyThroughTheNullHandle) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string path;
        int code;
        const char* says;
    };
    ArchiveLayout layout;
    layout.entries = {{.name = "a.txt", .data = "abc"}};
    const std::string good = writeArchive(dir / "good.rar", layout).front();
    // The main header's checksum spoilt (it follows the 7-byte signature).
    std::string bytes = readFile(good);
    // XOR with 0xFF flips all 8 bits, so the stored value surely differs from the original.
    bytes[7] = static_cast<char>(bytes[7] ^ 0xFF);
    writeFile(dir / "damaged.rar", bytes);
    writeFile(dir / "text.rar", "no archive at all");
    ASSERT_EQ(mkdir((dir / "folder.rar").c_str(), 0755), 0);
    const Case cases[] = {
        {"missing", dir / "missing.rar", ERAR_EOPEN, "No such file or directory"},
        {"a folder", dir / "folder.rar", ERAR_EOPEN, "Is a directory"},
        {"not an archive", dir / "text.rar", ERAR_BAD_ARCHIVE, "no RAR signature"},
        {"damaged main header", dir / "damaged.rar", ERAR_BAD_DATA, "header at offset 7"},
    };
    for (const Case& c : cases) {
        std::string name = c.path;
        RAROpenArchiveData open{};
        // ArcName is a non-const char pointer, hence the modifiable copy in name.
        open.ArcName = name.data();
        EXPECT_EQ(RAROpenArchive(&open), nullptr) << c.what;
        // The open still reports its code through OpenResult even though no handle is returned.
        EXPECT_EQ(static_cast<int>(open.OpenResult), c.code) << c.what;
        const std::string message = RARLastMessage(nullptr);
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    }
    HANDLE h = openArchive(good, RAR_OM_LIST);
    ASSERT_NE(h, nullptr);
    // A successful open clears the message the failed opens left behind.
    EXPECT_STREQ(RARLastMessage(nullptr), "");
    RARCloseArchive(h);
}

TEST(ExtensionsApi, VersionIsTheHeaders) {
    const std::string expected = std::to_string(ZANDRI_UNRAR_VERSION_MAJOR) + "." +
                                 std::to_string(ZANDRI_UNRAR_VERSION_MINOR) + "." +
                                 std::to_string(ZANDRI_UNRAR_VERSION_PATCH);
    EXPECT_EQ(RARLibraryVersion(), expected);
}

// What each mode does with what is there: nothing, an older file, a newer file, or a link.
TEST(ExtensionsApi, OverwriteModesKeepOrReplaceWhatIsThere) {
    // The Older and Newer files are set 10 seconds before and after this time, so the modes' time
    // comparison has a clear answer.
    constexpr std::time_t kEntryTime = 1700000000;
    enum class There { Nothing, Older, Newer, Link };
    struct Case {
        int mode;
        There there;
        int code;
        const char* content;  // of out/a.txt afterwards
    };
    // RAR_OVERWRITE_OLDER replaces only a file older than the entry; RAR_OVERWRITE_NONE replaces
    // nothing. For the Link case the content column is unused, because the link is checked with
    // readlink.
    const Case cases[] = {
        {RAR_OVERWRITE_ALL, There::Nothing, ERAR_SUCCESS, "entry"},
        {RAR_OVERWRITE_ALL, There::Newer, ERAR_SUCCESS, "entry"},
        {RAR_OVERWRITE_NONE, There::Nothing, ERAR_SUCCESS, "entry"},
        {RAR_OVERWRITE_NONE, There::Older, ERAR_EXISTS, "old"},
        {RAR_OVERWRITE_NONE, There::Link, ERAR_EXISTS, ""},
        {RAR_OVERWRITE_OLDER, There::Nothing, ERAR_SUCCESS, "entry"},
        {RAR_OVERWRITE_OLDER, There::Older, ERAR_SUCCESS, "entry"},
        {RAR_OVERWRITE_OLDER, There::Newer, ERAR_EXISTS, "old"},
    };
    for (Format format : {Format::Rar4, Format::Rar5}) {
        for (const Case& c : cases) {
            // The case index is taken as a pointer difference from the array start.
            SCOPED_TRACE(::testing::Message() << format << " mode " << c.mode << " case " << (&c - cases));
            TempDir dir;
            ArchiveLayout layout;
            layout.format = format;
            layout.entries = {{.name = "a.txt", .data = "entry", .mtime = kEntryTime},
                              {.name = "b.txt", .data = "next"}};
            const std::string arc = writeArchive(dir / "t.rar", layout).front();
            const std::string out = dir / "out";
            ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
            const std::string target = out + "/a.txt";
            if (c.there == There::Link) {
                // The link dangles. Its target text "elsewhere" is 9 bytes, which readlink checks
                // afterwards to show the link was left as it was.
                ASSERT_EQ(symlink("elsewhere", target.c_str()), 0);
            } else if (c.there != There::Nothing) {
                writeFile(target, "old");
                const std::time_t t = c.there == There::Older ? kEntryTime - 10 : kEntryTime + 10;
                const timespec times[2] = {{t, 0}, {t, 0}};
                // Both the access time and the modification time are set to t. Flag 0 means a link
                // at the path would be followed, but this branch writes a regular file.
                ASSERT_EQ(utimensat(AT_FDCWD, target.c_str(), times, 0), 0);
            }
            // Starting at -1 shows up if an entry was never processed.
            int codes[2] = {-1, -1};
            int n = 0;
            eachEntry(arc, RAR_OM_EXTRACT, [&](HANDLE h) {
                // The mode is set before each RARProcessFile, so it applies to both entries of the
                // run.
                RARSetOverwriteMode(h, c.mode);
                codes[n++] = RARProcessFile(h, RAR_EXTRACT, const_cast<char*>(out.c_str()), nullptr);
                return n < 2;
            });
            EXPECT_EQ(codes[0], c.code);
            // A kept file reports ERAR_EXISTS but must not stop the loop.
            EXPECT_EQ(codes[1], ERAR_SUCCESS) << "the run goes on after a kept file";
            if (c.there == There::Link) {
                char buf[64] = {};
                EXPECT_EQ(readlink(target.c_str(), buf, sizeof buf - 1), 9);
            } else {
                EXPECT_EQ(readFile(target), c.content);
            }
            EXPECT_EQ(readFile(out + "/b.txt"), "next");
        }
    }
}

// A directory listed before its files (as RAR 1.5 and 2.0 archives do) keeps its own time.
TEST_P(Extensions, DirectoriesGetTheirTimesAfterTheirFiles) {
    // Writing a file into a directory changes the directory's modification time. The directory
    // times must therefore be set after its files are written, or they would show the file time
    // 1600000000.
    ArchiveLayout layout;
    layout.entries = {
        {.name = "top", .directory = true, .mtime = 1500000000},
        {.name = "top/sub", .directory = true, .mtime = 1500000100},
        {.name = "top/sub/a.txt", .data = "a", .mtime = 1600000000},
        {.name = "top/b.txt", .data = "b", .mtime = 1600000000},
    };
    const std::string arc = write(layout).front();
    RunResult r = runArchive(arc, RAR_EXTRACT, dir / "out");
    ASSERT_EQ(r.entries.size(), 4u);
    // Each entry's name and message are printed on failure.
    for (const EntryResult& e : r.entries) EXPECT_EQ(e.code, ERAR_SUCCESS) << e.name << ": " << e.message;
    struct stat st {};
    ASSERT_EQ(stat((dir / "out/top").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1500000000);
    ASSERT_EQ(stat((dir / "out/top/sub").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1500000100);
    ASSERT_EQ(stat((dir / "out/top/sub/a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1600000000);
}

}  // namespace
