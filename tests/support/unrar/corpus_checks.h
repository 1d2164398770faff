// Checks shared by the corpus tests.
#pragma once

#include <gtest/gtest.h>

#include "corpus_manifest.h"
#include "test_support.h"
#include "unrar.h"

namespace rartest {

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
