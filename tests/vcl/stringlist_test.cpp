/*
 * Tests the string list's sorted and unsorted behaviour, case-blind search and duplicates,
 * assignment, and index checks; Contents copies a list out through its indexer for comparison.
 */
#include "stringlist.h"

#include <gtest/gtest.h>

#include <vector>

#include "exceptions.h"

namespace {

std::vector<std::string> Contents(const vcl::TStringList& l) {
    std::vector<std::string> v;
    for (int i = 0; i < l.Count(); ++i) v.push_back(l[i]);
    return v;
}

TEST(StringList, SortedAddKeepsCaseBlindOrderAndRefusesDuplicates) {
    vcl::TStringList l;
    l.SetSorted(true);
    // Each case-blind duplicate is refused and the first spelling stays, so "README.TXT" and
    // "bin/setup" vanish.
    for (const char* s : {"readme.txt", "Bin/Setup", "a.dat", "README.TXT", "bin/setup", "Zed"}) l.Add(s);
    EXPECT_EQ(Contents(l), (std::vector<std::string>{"a.dat", "Bin/Setup", "readme.txt", "Zed"}));
    // Adding a duplicate returns the index of the entry already there.
    EXPECT_EQ(l.Add("A.DAT"), 0);
    EXPECT_EQ(l.Count(), 4);
}

TEST(StringList, FindIgnoresCaseAndGivesTheInsertionPlace) {
    vcl::TStringList l;
    l.SetSorted(true);
    for (const char* s : {"b", "d", "f"}) l.Add(s);
    const struct {
        const char* s;
        bool found;
        int index;
    } cases[] = {{"B", true, 0},  {"F", true, 2},  {"a", false, 0},
                 {"c", false, 1}, {"E", false, 2}, {"g", false, 3}};
    for (const auto& c : cases) {
        // -7 shows that Find writes the index in every case.
        int index = -7;
        EXPECT_EQ(l.Find(c.s, index), c.found) << c.s;
        EXPECT_EQ(index, c.index) << c.s;
    }
}

TEST(StringList, UnsortedKeepsOrderAndSortingLaterOrders) {
    vcl::TStringList l;
    for (const char* s : {"c", "A", "b", "a"}) l.Add(s);
    EXPECT_EQ(Contents(l), (std::vector<std::string>{"c", "A", "b", "a"}));
    // IndexOf is case-blind even when unsorted.
    EXPECT_EQ(l.IndexOf("B"), 2);
    l.SetSorted(true);
    EXPECT_EQ(Contents(l), (std::vector<std::string>{"A", "a", "b", "c"}));
}

TEST(StringList, AssignReplacesTheContents) {
    vcl::TStringList source, target;
    for (const char* s : {"y", "x", "Y"}) source.Add(s);
    target.SetSorted(true);
    target.Add("old");
    target.Assign(source);
    // The sorted target drops "Y" as a duplicate of "y" and keeps nothing of "old".
    EXPECT_EQ(Contents(target), (std::vector<std::string>{"x", "y"}));
    target.Assign(target);
    EXPECT_EQ(target.Count(), 2);
    target.Clear();
    EXPECT_EQ(target.Count(), 0);
}

TEST(StringList, IndexOutsideRaises) {
    vcl::TStringList l;
    l.Add("x");
    EXPECT_THROW(l.Strings(1), vcl::Exception);
    EXPECT_THROW(l.Delete(-1), vcl::Exception);
    l.Delete(0);
    EXPECT_EQ(l.Count(), 0);
}

}  // namespace
