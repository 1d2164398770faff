// Comparing file names without regard to case, as the target system's names are compared.
#pragma once

#include <QString>
#include <string>

namespace vcl {

// The name's case-folded form by the product's one rule (namefold); equal forms name the same file
// case-blind.
QString FoldedName(const std::string& name);

// Matches a name against a mask of "*" (any run) and "?" (one character), case-blind; "*.*" matches all.
bool MatchesMask(const std::string& name, const std::string& mask);

}  // namespace vcl
