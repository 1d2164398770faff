/*
 * Scans a directory with opendir and readdir, returning the first name the predicate accepts. The
 * unique_ptr's closedir deleter closes the stream on every return.
 */
#include <dirent.h>

#include <memory>

#include "directory_names.h"

namespace namefold {

std::string FirstNameWhere(const std::string& dir, const std::function<bool(const char* name)>& wanted) {
    std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.c_str()), closedir);
    if (!d) return "";
    // readdir yields its entries in the directory's own order, "." and ".." among them, each
    // passed to the predicate.
    while (const dirent* e = readdir(d.get()))
        if (wanted(e->d_name)) return e->d_name;
    return "";
}

}  // namespace namefold
