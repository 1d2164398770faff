// TStringList: a list of strings that, when Sorted, keeps its strings in order (case ignored, under the
// user's locale), refuses duplicates and finds strings by binary search.
#pragma once

#include <string>
#include <vector>

#include "component.h"

namespace vcl {

class TStringList : public TObject {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // An index outside the list raises Exception "List index out of bounds (%d)".
    const std::string& Strings(int index) const { return items_[Checked(index)]; }
    const std::string& operator[](int index) const { return Strings(index); }

    bool Sorted() const { return sorted_; }
    // Turning Sorted on sorts the present strings (duplicates already present stay).
    void SetSorted(bool value);

    // Returns the string's index. A sorted list inserts in order and, when an equal string is present,
    // adds nothing and returns that one's index.
    int Add(const std::string& s);
    void Delete(int index);
    void Clear() { items_.clear(); }
    // Replaces the contents with the source's strings (sorted and deduplicated when this list is sorted).
    void Assign(const TStringList& source);

    // Binary search of a sorted list: true when found; Index is the match or the insertion place.
    // On an unsorted list it searches linearly and leaves Index -1 when absent.
    bool Find(const std::string& s, int& index) const;
    int IndexOf(const std::string& s) const;

    // The list's comparison: case ignored, by the user's locale; <0, 0, >0.
    static int CompareStrings(const std::string& a, const std::string& b);

private:
    std::size_t Checked(int index) const;

    std::vector<std::string> items_;
    bool sorted_ = false;
};

}  // namespace vcl
