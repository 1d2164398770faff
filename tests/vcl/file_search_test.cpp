/*
 * Tests the name mask matcher and the FindFirst, FindNext and FindClose search. MatchesMask
 * matches whole names without regard to case, including non-ASCII letters, with * for any run of
 * characters and ? for exactly one. The fixture fills a temporary directory with one entry of each
 * kind matching *.rar, plus a name that does not match. Search gathers what a search with a given
 * attribute filter yields. FindFirst returns 0 and fills the record on a hit, FindNext steps on
 * until it returns nonzero, and FindClose ends the search.
 */
#include "file_search.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <vector>

#include "names.h"
#include "temp_dir.h"

namespace {

TEST(MatchesMask, CaseBlindStarsAndQuestionMarks) {
    const struct {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {{"a.Rar", "*.rar", true},
                 {"R.RAR", "*.rar", true},
                 {"x.rar.bak", "*.rar", false},
                 {".rar", "*.rar", true},
                 {"rar", "*.rar", false},
                 {"abc", "a?c", true},
                 {"ac", "a?c", false},
                 {"name.part1.rar", "*.part?.rar", true},
                 {"noext", "*.*", true},
                 {"a.b", "*", true},
                 {"", "*", true},
                 {"ÄRGER.rar", "ärger.*", true},
                 {"abcabd", "*abd", true},
                 {"abcab", "*abd", false}};
    for (const auto& c : cases)
        EXPECT_EQ(vcl::MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

class SearchFilter : public ::testing::Test {
protected:
    SearchFilter() {
        // The entries are a hidden dot file, a directory, a named pipe, a read-only file and a
        // plain five-byte file.
        dir.Write(".x.rar", "hidden");
        std::filesystem::create_directory(dir / "d.rar");
        EXPECT_EQ(mkfifo((dir / "p.rar").c_str(), 0644), 0);
        chmod(dir.Write("R.RAR", "read only").c_str(), 0444);
        dir.Write("a.Rar", "12345");
        dir.Write("other.zip", "");
    }

    // Name → attributes of everything the search yields, and the names in the order given.
    std::map<std::string, int> Search(const std::string& path, int attr,
                                      std::vector<std::string>* order = nullptr) {
        std::map<std::string, int> found;
        vcl::TSearchRec F;
        for (int r = vcl::FindFirst(path, attr, F); r == 0; r = vcl::FindNext(F)) {
            found[F.Name] = F.Attr;
            if (order) order->push_back(F.Name);
        }
        vcl::FindClose(F);
        return found;
    }

    vcltest::TempDir dir;
};

TEST_F(SearchFilter, EachAttributeAdmitsItsEntries) {
    using namespace vcl;
    const int ro = faReadOnly | faArchive;
    const struct {
        int filter;
        std::map<std::string, int> found;
    } cases[] = {
        {faArchive, {{"R.RAR", ro}, {"a.Rar", faArchive}}},
        {0, {{"R.RAR", ro}, {"a.Rar", faArchive}}},
        {faArchive | faHidden, {{"R.RAR", ro}, {"a.Rar", faArchive}, {".x.rar", faHidden | faArchive}}},
        {faDirectory, {{"R.RAR", ro}, {"a.Rar", faArchive}, {"d.rar", faDirectory}}},
        {faSysFile, {{"R.RAR", ro}, {"a.Rar", faArchive}, {"p.rar", faSysFile}}},
        {faAnyFile,
         {{"R.RAR", ro},
          {"a.Rar", faArchive},
          {".x.rar", faHidden | faArchive},
          {"d.rar", faDirectory},
          {"p.rar", faSysFile}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Search(dir / "*.rar", c.filter), c.found) << c.filter;
}

TEST_F(SearchFilter, RelativeMaskInTheDirectoryOrderWithSizes) {
    // Changing the process's directory lets the relative mask below resolve against the fixture.
    std::filesystem::current_path(dir.Path());
    std::vector<std::string> order;
    Search("*.RAR", vcl::faArchive, &order);

    std::vector<std::string> listed;
    DIR* d = opendir(".");
    while (const dirent* e = readdir(d))
        if (std::string(e->d_name) == "R.RAR" || std::string(e->d_name) == "a.Rar")
            listed.push_back(e->d_name);
    closedir(d);
    // Results come in the order readdir gives, not sorted by name.
    EXPECT_EQ(order, listed);

    vcl::TSearchRec F;
    ASSERT_EQ(vcl::FindFirst("a.*", vcl::faArchive, F), 0);
    EXPECT_EQ(F.Name, "a.Rar");
    // a.Rar was written with "12345", five bytes.
    EXPECT_EQ(F.Size, 5);
    // With the single match used up, FindNext returns nonzero.
    EXPECT_EQ(vcl::FindNext(F), 18);
}

TEST_F(SearchFilter, NothingFoundAndMissingDirectory) {
    vcl::TSearchRec F;
    // No match and a missing directory both give 2, the file-not-found code of the exceptions
    // test. A file used as a directory gives 3, its invalid-filename code.
    EXPECT_EQ(vcl::FindFirst(dir / "*.arj", vcl::faAnyFile, F), 2);
    EXPECT_EQ(vcl::FindFirst(dir / "missing/*.rar", vcl::faAnyFile, F), 2);
    EXPECT_EQ(vcl::FindFirst(dir / "a.Rar/*", vcl::faAnyFile, F), 3);
    EXPECT_EQ(vcl::FindNext(F), 18);
}

}  // namespace
