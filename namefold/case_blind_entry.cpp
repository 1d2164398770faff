/*
 * Looks up a directory entry without regard to case, comparing each listed name's folded form with
 * the folded form of the name sought.
 */
#include "case_blind_entry.h"

#include "case_fold.h"
#include "directory_names.h"

namespace namefold {

std::string CaseBlindEntry(const std::string& dir, const std::string& name) {
    const std::string wanted = FoldCase(name);
    return FirstNameWhere(dir.empty() ? "." : dir, [&wanted](const char* entry) { return FoldCase(entry) == wanted; });
}

}  // namespace namefold
