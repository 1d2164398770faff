// The RAR 5 archives of the shared corpus through the C API: each one that the manifest has an
// answer for extracts exactly to it (encrypted ones with the manifest's password), testing agrees, and solid ones also test right when their
// first entries are skipped.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstdio>
#include <string>
#include <vector>

#include "corpus_checks.h"
#include "corpus_manifest.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;

namespace {

std::vector<CorpusCase> rar5Cases() {
    std::vector<CorpusCase> out;
    for (CorpusCase& c : loadManifest()) {
        if (c.archive.find("rar5") == std::string::npos) continue;
        if (c.record["expect"].isNull()) continue;
        out.push_back(std::move(c));
    }
    return out;
}

// What RAR_TEST hands to the process-data callback, per entry.
struct Tested {
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};
Tested g_current;

int collect(unsigned char* data, int size) {
    g_current.size += static_cast<unsigned>(size);
    g_current.crc = libdeflate_crc32(g_current.crc, data, static_cast<std::size_t>(size));
    return 1;
}

struct TestRun {
    FileSums files;  // entries tested successfully, by name
    std::vector<std::string> failures;
    int endCode = 0;
    bool solid = false;
    int entries = 0;
};

// Tests every entry after the first `skip` ones, which are skipped.
TestRun testArchive(const std::string& archive, int skip, const std::string& password) {
    TestRun run;
    std::string name = archive;
    RAROpenArchiveData open{};
    open.ArcName = name.data();
    open.OpenMode = RAR_OM_EXTRACT;
    HANDLE h = RAROpenArchive(&open);
    if (!h) {
        run.endCode = static_cast<int>(open.OpenResult);
        return run;
    }
    RARSetProcessDataProc(h, collect);
    std::string pw = password;
    if (!pw.empty()) RARSetPassword(h, pw.data());
    RARHeaderData header{};
    int rc;
    while ((rc = RARReadHeader(h, &header)) == ERAR_SUCCESS) {
        if (header.Flags & RHDF_SOLID) run.solid = true;
        g_current = Tested{};
        bool test = run.entries++ >= skip;
        int code = RARProcessFile(h, test ? RAR_TEST : RAR_SKIP, nullptr, nullptr);
        if (code != ERAR_SUCCESS) {
            run.failures.push_back(std::string(header.FileName) + ": " + std::to_string(code));
        } else if (test && !(header.Flags & RHDF_DIRECTORY)) {
            char crc[9];
            std::snprintf(crc, sizeof crc, "%08x", g_current.crc);
            run.files[header.FileName] = {g_current.size, crc};
        }
    }
    run.endCode = rc;
    RARCloseArchive(h);
    return run;
}

// Only the names the manifest lists: links and directories come through testing too.
FileSums only(const FileSums& all, const FileSums& names) {
    FileSums out;
    for (const auto& [name, sums] : all)
        if (names.count(name)) out[name] = sums;
    return out;
}

TEST(Rar50Corpus, ExtractsAsTheManifestExpectsAndTestingAgrees) {
    ZANDRI_NEED_CORPUS();
    std::vector<CorpusCase> cases = rar5Cases();
    ASSERT_FALSE(cases.empty());
    for (const CorpusCase& c : cases) {
        SCOPED_TRACE(c.archive);
        FileSums want = expectedFiles(c);
        TempDir dir;
        RunResult extracted = runArchive(corpusPath(c.archive), RAR_EXTRACT, dir.path(),
                                          passwordOf(c));
        EXPECT_EQ(extracted.endCode, ERAR_END_ARCHIVE);
        for (const auto& e : extracted.entries) {
            if (want.count(e.name)) {
                EXPECT_EQ(e.code, 0) << e.name;
            }
        }
        EXPECT_EQ(filesBelow(dir.path()), want);

        TestRun tested = testArchive(corpusPath(c.archive), 0, c.password);
        EXPECT_EQ(tested.endCode, ERAR_END_ARCHIVE);
        EXPECT_EQ(only(tested.files, want), want);
    }
}

TEST(Rar50Corpus, SolidArchivesTestRightAfterSkippedEntries) {
    ZANDRI_NEED_CORPUS();
    int solid = 0;
    for (const CorpusCase& c : rar5Cases()) {
        TestRun all = testArchive(corpusPath(c.archive), 0, c.password);
        if (!all.solid || all.entries < 2) continue;
        ++solid;
        SCOPED_TRACE(c.archive);
        // Skipped entries of a solid archive are still unpacked: later ones depend on them.
        for (int skip = 1; skip < all.entries; ++skip) {
            TestRun rest = testArchive(corpusPath(c.archive), skip, c.password);
            EXPECT_EQ(rest.failures, std::vector<std::string>{}) << "skipping " << skip;
            EXPECT_FALSE(rest.files.empty()) << "skipping " << skip;
            for (const auto& [name, sums] : rest.files) EXPECT_EQ(sums, all.files[name]) << name;
        }
    }
    EXPECT_GT(solid, 0);
}

}  // namespace
