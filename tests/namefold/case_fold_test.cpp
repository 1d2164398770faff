// The product's one rule for case-blind names, and finding a directory entry by it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "case_blind_entry.h"
#include "case_fold.h"

namespace {

// One row: two names and whether FoldCase gives them the same result.
struct FoldCase {
    const char* title;
    std::string a;
    std::string b;
    bool same;
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.title; }

// The rows mix letters from several scripts, a one-to-many fold that must not apply, and byte
// sequences that are not valid UTF-8, which must be compared as they are.
const FoldCase kCases[] = {
    {"Ascii", "ZANDRI.Rar", "zandri.rAR", true},
    {"LatinUmlaut", "\xC3\x84RGER.rar", "\xC3\xA4rger.rar", true},          // ÄRGER / ärger
    {"GreekFinalSigma", "\xCE\xA3", "\xCF\x82", true},                      // Σ / ς
    {"CyrillicWord", "\xD0\x90\xD0\x91", "\xD0\xB0\xD0\xB1", true},         // АБ / аб
    {"KelvinSignIsK", "\xE2\x84\xAA", "k", true},                          // K (U+212A)
    {"CapitalSharpSIsSharpS", "\xE1\xBA\x9E", "\xC3\x9F", true},            // ẞ / ß
    {"SharpSIsNotTwoLetters", "\xC3\x9F", "ss", false},                     // simple folding only
    {"OutsideTheBasicPlane", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", true}, // Deseret Long I
    {"AccentMatters", "\xC3\xA9", "e", false},
    {"InvalidBytesMatchThemselves", "a\xFF" "b", "A\xFF" "B", true},
    {"InvalidBytesAreNotReplaced", "\xFF", "\xFE", false},
    {"TruncatedSequenceKept", "X\xC3", "x\xC3", true},
};

class Fold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Fold, NamesFoldAlikeExactlyWhenTheyDifferOnlyInCase) {
    const FoldCase& c = GetParam();
    // Only the equality of the two folded strings is checked here, so a row passes whatever the
    // folded form looks like.
    EXPECT_EQ(namefold::FoldCase(c.a) == namefold::FoldCase(c.b), c.same);
}

INSTANTIATE_TEST_SUITE_P(Names, Fold, ::testing::ValuesIn(kCases), [](const auto& info) { return info.param.title; });

TEST(FoldCase, KeepsBytesThatAreNotUtf8AndLowersTheRest) {
    EXPECT_EQ(namefold::FoldCase("\xC3\x84RGER.R00"), "\xC3\xA4rger.r00");
    // The invalid byte and the truncated trailing lead byte pass through unchanged, while the
    // ASCII letter before them is lowered.
    EXPECT_EQ(namefold::FoldCase("A\xFF\xC3"), "a\xFF\xC3");
    EXPECT_EQ(namefold::FoldCase(""), "");
}

class CaseBlindEntry : public ::testing::Test {
protected:
    CaseBlindEntry() {
        char pattern[] = "/tmp/namefold-XXXXXX";
        // mkdtemp fills in the X's inside the buffer and returns it. The result is copied into
        // dir_ while the buffer is still in scope.
        dir_ = mkdtemp(pattern);
    }
    ~CaseBlindEntry() override { std::filesystem::remove_all(dir_); }
    void Touch(const std::string& name) { std::ofstream(dir_ + "/" + name) << name; }
    std::string dir_;
};

TEST_F(CaseBlindEntry, FindsTheEntryThatFoldsLikeTheName) {
    Touch("\xC3\x84RGER.rar");
    Touch("other.r00");
    EXPECT_EQ(namefold::CaseBlindEntry(dir_, "\xC3\xA4rger.RAR"), "\xC3\x84RGER.rar");
    EXPECT_EQ(namefold::CaseBlindEntry(dir_, "OTHER.R00"), "other.r00");
    // A name that differs only by an accent finds nothing, and the function signals that with an
    // empty string.
    EXPECT_EQ(namefold::CaseBlindEntry(dir_, "arger.rar"), "");
    // A directory that does not exist also gives an empty string rather than an error.
    EXPECT_EQ(namefold::CaseBlindEntry(dir_ + "/missing", "other.r00"), "");
}

TEST_F(CaseBlindEntry, EmptyDirectoryIsTheCurrentOne) {
    Touch("Volume.R01");
    const std::string before = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    const std::string found = namefold::CaseBlindEntry("", "volume.r01");
    // The old current directory is restored before the assertion, so a failure does not leave the
    // process inside the directory the destructor removes.
    std::filesystem::current_path(before);
    EXPECT_EQ(found, "Volume.R01");
}

}  // namespace
