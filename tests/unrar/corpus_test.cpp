// The real archives of the shared corpus: stored ones extract exactly as MANIFEST.jsonl expects,
// and every archive, whatever its method, is walked to its end without writing outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "corpus_checks.h"
#include "corpus_manifest.h"
#include "test_support.h"
#include "unrar.h"

using namespace rartest;
namespace fs = std::filesystem;

namespace {

// Whether every entry is stored (listing only); encrypted ones count only when a password is known.
bool allStored(const std::string& archive, const std::string& password) {
    RunResult r = runArchive(archive, RAR_SKIP, "", password.empty() ? nullptr : password.c_str());
    if (r.entries.empty() || r.endCode != ERAR_END_ARCHIVE) return false;
    for (const EntryResult& e : r.entries)
        if (!(e.flags & RHDF_DIRECTORY) && (e.method != 0x30 || ((e.flags & RHDF_ENCRYPTED) && password.empty())))
            return false;
    return true;
}

}  // namespace

TEST(Corpus, StoredArchivesExtractAsTheManifestExpects) {
    if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " << ZANDRI_CORPUS_DIR;
    int checked = 0;
    for (const CorpusCase& c : loadManifest()) {
        const Json& expect = c.record["expect"];
        if (expect.isNull() || !allStored(corpusPath(c.archive), c.password)) continue;
        SCOPED_TRACE(c.archive);
        expectExtractsAsManifest(c);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(Corpus, EveryArchiveIsWalkedToItsEndWithoutWritingOutside) {
    if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " << ZANDRI_CORPUS_DIR;
    std::vector<std::string> archives;
    for (const auto& sub : {"rarfile", "libarchive"})
        for (const auto& f : fs::directory_iterator(corpusPath(sub))) {
            std::string ext = f.path().extension().string();
            if (ext == ".rar" || ext == ".sfx" || ext == ".r00" || ext == ".r01") archives.push_back(f.path().string());
        }
    std::sort(archives.begin(), archives.end());
    ASSERT_FALSE(archives.empty());
    for (const std::string& arc : archives) {
        SCOPED_TRACE(arc);
        TempDir root;
        std::string out = root / "out";
        fs::create_directory(out);
        RunResult listed = runArchive(arc, RAR_SKIP);
        RunResult tested = runArchive(arc, RAR_TEST, "", "password");
        RunResult extracted = runArchive(arc, RAR_EXTRACT, out, "password");
        for (const RunResult* r : {&listed, &tested, &extracted}) {
            if (r->openResult != 0) continue;
            EXPECT_NE(r->endCode, 0);
            for (const auto& e : r->entries)
                EXPECT_TRUE(e.code >= 0 && e.code <= ERAR_WRONG_PASSWORD) << e.name << " " << e.code;
        }
        EXPECT_EQ(listTree(root.path()).front(), "out/");
        for (const std::string& rel : listTree(root.path())) EXPECT_EQ(rel.rfind("out/", 0), 0u) << rel;
    }
}
