/*
 * Decides for each entry name whether the run takes it, by the rules the header gives, and records
 * which patterns matched so that unmatched() can later report the patterns that found nothing.
 * Each pattern keeps the text as given, for reports, and a normalised form, for matching.
 */
#include "selection.h"

#include <fnmatch.h>

namespace rarx {

namespace {

// Strips any number of leading "./" and any trailing slashes, but keeps a lone "/": "./a/b/"
// becomes "a/b".
std::string normalised(std::string p) {
    while (p.starts_with("./")) p.erase(0, 2);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// The whole name, or the name up to one of its slashes (a folder above the entry).
bool matches(const std::string& pattern, const std::string& name) {
    return fnmatch(pattern.c_str(), name.c_str(), FNM_LEADING_DIR) == 0;
}

}  // namespace

Selection::Selection(const std::vector<std::string>& patterns, const std::vector<std::string>& excludes) {
    for (const std::string& p : patterns) patterns_.push_back(Pattern{p, normalised(p)});
    for (const std::string& e : excludes) excludes_.push_back(normalised(e));
}

bool Selection::takes(std::string_view entryName) {
    const std::string name(entryName);
    // With no patterns every entry is chosen. Otherwise every matching pattern is marked found,
    // not only the first, and it stays marked even when an exclusion then drops the entry.
    bool chosen = patterns_.empty();
    for (Pattern& p : patterns_) {
        if (matches(p.match, name)) {
            p.found = true;
            chosen = true;
        }
    }
    if (!chosen) return false;
    for (const std::string& e : excludes_) {
        if (matches(e, name)) return false;
        // Also tries the exclusion on the tail after each slash: for "src/tmp/x", "tmp/x" and "x"
        // are tried too.
        for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            if (matches(e, name.substr(slash + 1))) return false;
    }
    return true;
}

std::vector<std::string> Selection::unmatched() const {
    std::vector<std::string> out;
    for (const Pattern& p : patterns_)
        if (!p.found) out.push_back(p.given);
    return out;
}

}  // namespace rarx
