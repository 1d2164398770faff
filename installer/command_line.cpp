#include "command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

StartPlace Refused(const std::string& program, const std::string& reason) {
    return {2, program + ": " + reason + "\nusage: " + program + " [RELEASE_DIR | ARCHIVE.rar]"};
}

}  // namespace

StartPlace EnterStartDirectory(const std::string& program, const std::vector<std::string>& arguments) {
    if (arguments.empty()) return {};
    if (arguments.size() > 1) return Refused(program, "one release directory or archive at most");
    const std::string& path = arguments.front();
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return Refused(program,
                       "cannot find '" + path + "': " + std::strerror(path.empty() ? ENOENT : errno));
    std::string dir;
    if (S_ISDIR(st.st_mode))
        dir = path;
    else if (S_ISREG(st.st_mode))
        dir = std::filesystem::path(path).parent_path().string();
    else
        return Refused(program, "'" + path + "' is neither a directory nor a file");
    if (!dir.empty() && chdir(dir.c_str()) != 0)
        return Refused(program, "cannot enter '" + dir + "': " + std::strerror(errno));
    return {};
}
