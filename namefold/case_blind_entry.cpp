#include "case_blind_entry.h"

#include <filesystem>
#include <system_error>

#include "case_fold.h"

namespace namefold {

namespace fs = std::filesystem;

namespace {

// Names are UTF-8 here whatever the system's own encoding of paths.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string Utf8Of(const fs::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

std::string CaseBlindEntry(const std::string& dir, const std::string& name) {
    const std::string wanted = FoldCase(name);
    std::error_code error;
    for (fs::directory_iterator it(PathOf(dir.empty() ? "." : dir), error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        std::string found = Utf8Of(it->path().filename());
        if (FoldCase(found) == wanted) return found;
    }
    return "";
}

}  // namespace namefold
