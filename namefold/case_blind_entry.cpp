#include "case_blind_entry.h"

#include <dirent.h>

#include <memory>

#include "case_fold.h"

namespace namefold {

std::string CaseBlindEntry(const std::string& dir, const std::string& name) {
    std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.empty() ? "." : dir.c_str()), closedir);
    if (!d) return "";
    const std::string wanted = FoldCase(name);
    while (const dirent* e = readdir(d.get()))
        if (FoldCase(e->d_name) == wanted) return e->d_name;
    return "";
}

}  // namespace namefold
