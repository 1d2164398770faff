/*
 * Keeps a vector of strings that, once sorted, stays ordered by CompareStrings, so that Add and
 * Find can binary-search it and IndexOf routes through Find. Unsorted lists append and search
 * linearly, and Checked guards Strings and Delete.
 */
#include "stringlist.h"

#include <QString>
#include <algorithm>

#include "exceptions.h"
#include "names.h"

namespace vcl {

int TStringList::CompareStrings(const std::string& a, const std::string& b) {
    // Both sides are case-folded before the locale comparison, so strings that differ only in case
    // compare equal.
    return QString::localeAwareCompare(FoldedName(a), FoldedName(b));
}

void TStringList::SetSorted(bool value) {
    // stable_sort keeps equal strings in their present order; turning Sorted off leaves the order
    // as it is.
    if (value && !sorted_)
        std::stable_sort(items_.begin(), items_.end(),
                         [](const std::string& a, const std::string& b) { return CompareStrings(a, b) < 0; });
    sorted_ = value;
}

int TStringList::Add(const std::string& s) {
    if (!sorted_) {
        items_.push_back(s);
        return Count() - 1;
    }
    int index = 0;
    // On a miss Find leaves the insertion place in index, so the order is kept; a hit returns the
    // existing string's index.
    if (Find(s, index)) return index;
    items_.insert(items_.begin() + index, s);
    return index;
}

std::size_t TStringList::Checked(int index) const {
    if (index < 0 || index >= Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    return static_cast<std::size_t>(index);
}

void TStringList::Delete(int index) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Checked(index)));
}

void TStringList::Assign(const TStringList& source) {
    if (&source == this) return;
    Clear();
    // Add goes through this list's own Sorted, so a sorted target reorders the source's strings
    // and drops its duplicates.
    for (const auto& s : source.items_) Add(s);
}

bool TStringList::Find(const std::string& s, int& index) const {
    if (!sorted_) {
        index = IndexOf(s);
        return index >= 0;
    }
    int lo = 0, hi = Count() - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = CompareStrings(items_[static_cast<std::size_t>(mid)], s);
        if (c == 0) {
            index = mid;
            return true;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // lo is the first place whose string compares greater; searching "b" in {"a","c"} ends with lo
    // 1.
    index = lo;
    return false;
}

int TStringList::IndexOf(const std::string& s) const {
    if (sorted_) {
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    // An unsorted list may hold duplicates; the first match wins.
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(items_[static_cast<std::size_t>(i)], s) == 0) return i;
    return -1;
}

}  // namespace vcl
