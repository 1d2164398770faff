// Which entries a run takes: those that match one of the patterns (every entry when there are
// none) and no exclusion. A pattern matches a name as the shell would (* also across /), or a
// folder above it; an exclusion the same, from the start of the name or of any folder in it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rarx {

class Selection {
public:
    Selection(const std::vector<std::string>& patterns, const std::vector<std::string>& excludes);

    // Whether the run takes the entry; notes which patterns found something.
    bool takes(std::string_view name);
    // The patterns that matched no entry so far, as given.
    std::vector<std::string> unmatched() const;

private:
    struct Pattern {
        std::string given;
        std::string match;  // without a leading "./" and trailing slashes
        bool found = false;
    };
    std::vector<Pattern> patterns_;
    std::vector<std::string> excludes_;
};

}  // namespace rarx
