// The real archives of the shared corpus: every one that a peer reads extracts exactly as
// MANIFEST.jsonl expects (but for the refusals below, each with its reason), and every archive is
// walked to its end without writing outside.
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

// Archives that a peer reads and this library refuses, with what it answers instead. The one
// here has no archive header after the signature, an entry of unpack version 0 (no RAR version)
// declaring 48 bytes with CRC-32 0: one peer decodes 48 bytes that fail that checksum, the other
// writes an empty file and calls it done.
struct Refusal {
    const char* archive;
    int openResult;
};
const Refusal kRefusals[] = {
    {"libarchive/test_read_format_rar_overflow.rar", ERAR_BAD_ARCHIVE},
};

const Refusal* refusalOf(const std::string& archive) {
    for (const Refusal& r : kRefusals)
        if (archive == r.archive) return &r;
    return nullptr;
}

}  // namespace

TEST(Corpus, EveryArchiveThatAPeerReadsExtractsAsTheManifestExpects) {
    ZANDRI_NEED_CORPUS();
    int checked = 0;
    for (const CorpusCase& c : loadManifest()) {
        if (c.record["expect"].isNull()) continue;
        SCOPED_TRACE(c.archive);
        if (const Refusal* refusal = refusalOf(c.archive)) {
            EXPECT_EQ(runArchive(corpusPath(c.archive), RAR_TEST).openResult, refusal->openResult);
            continue;
        }
        expectExtractsAsManifest(c);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(Corpus, EveryArchiveIsWalkedToItsEndWithoutWritingOutside) {
    ZANDRI_NEED_CORPUS();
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
