// Checks shared by the corpus tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "corpus_manifest.h"
#include "test_support.h"
#include "unrar.h"

namespace rartest {

// A run of CI (CI=true), which must not go without the corpus.
inline bool underCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

// In a test body or a fixture's SetUp: without the corpus the test is skipped with a message, and
// fails under CI, where a corpus gone missing would silence the only tests whose judge is not our
// own writer.
#define ZANDRI_NEED_CORPUS()                                                                          \
    do {                                                                                              \
        if (!rartest::corpusPresent()) {                                                              \
            if (rartest::underCi()) {                                                                 \
                FAIL() << "corpus not found at " << ZANDRI_CORPUS_DIR << ", which CI must have";      \
            } else {                                                                                  \
                GTEST_SKIP() << "corpus not found at " << ZANDRI_CORPUS_DIR;                          \
            }                                                                                         \
        }                                                                                             \
    } while (false)

// The case's password for runArchive: null when it has none.
inline const char* passwordOf(const CorpusCase& c) { return c.password.empty() ? nullptr : c.password.c_str(); }

// Extracts the case into a fresh folder: the run reaches the archive's end, every entry succeeds
// except links refused for leaving the target (the oracles list regular files only), and the files
// are exactly the expected ones. Returns the run for further checks.
inline RunResult expectExtractsAsManifest(const CorpusCase& c) {
    TempDir dir;
    const FileSums want = expectedFiles(c);
    RunResult r = runArchive(corpusPath(c.archive), RAR_EXTRACT, dir.path(), passwordOf(c));
    EXPECT_EQ(r.endCode, ERAR_END_ARCHIVE);
    for (const auto& e : r.entries)
        if (e.code != ERAR_ECREATE || want.count(e.name)) {
            EXPECT_EQ(e.code, 0) << e.name;
        }
    EXPECT_EQ(filesBelow(dir.path()), want);
    return r;
}

}  // namespace rartest
