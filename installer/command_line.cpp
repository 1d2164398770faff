/*
 * Turns the program's arguments into a StartPlace. With no argument the program proceeds from the
 * current directory. A help flag yields the usage with exit code 0. An argument that cannot be
 * used yields a refusal with exit code 2, whose message ends with the usage line. A single
 * directory or regular file is entered with chdir, and a file also passes its bare name on as the
 * archive.
 */
#include "command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

std::string UsageLine(const std::string& program) {
    return "usage: " + program + " [RELEASE_DIR | ARCHIVE.rar]";
}

StartPlace Refused(const std::string& program, const std::string& reason) {
    StartPlace refusal;
    refusal.Proceed = false;
    refusal.ExitCode = 2;
    refusal.Message = program + ": " + reason + "\n" + UsageLine(program);
    return refusal;
}

StartPlace Usage(const std::string& program) {
    StartPlace usage;
    usage.Proceed = false;
    usage.Message =
        UsageLine(program) +
        "\nShows the installer for the release in RELEASE_DIR (by default the current directory),\n"
        "or in the folder of ARCHIVE.rar. INSTALL extracts the archive named (a later volume of a\n"
        "set: the whole set from its first volume), else the last *.rar of the folder.";
    return usage;
}

}  // namespace

StartPlace EnterStartDirectory(const std::string& program, const std::vector<std::string>& arguments) {
    // The default StartPlace proceeds where the program already is, with no archive named.
    if (arguments.empty()) return {};
    if (arguments.front() == "--help" || arguments.front() == "-h") return Usage(program);
    if (arguments.size() > 1) return Refused(program, "one release directory or archive at most");
    const std::string& path = arguments.front();
    struct stat st {};
    // An empty path is refused without calling stat, so errno was never set; ENOENT's text stands
    // in for it then.
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return Refused(program,
                       "cannot find '" + path + "': " + std::strerror(path.empty() ? ENOENT : errno));
    StartPlace start;
    std::string dir;
    if (S_ISDIR(st.st_mode)) {
        dir = path;
    } else if (S_ISREG(st.st_mode)) {
        // A bare name such as "set.rar" has an empty parent path, so dir stays empty and the chdir
        // below is skipped.
        dir = std::filesystem::path(path).parent_path().string();
        start.Archive = std::filesystem::path(path).filename().string();
    } else {
        return Refused(program, "'" + path + "' is neither a directory nor a file");
    }
    // Only a non-empty dir is entered. On failure errno from chdir supplies the reason.
    if (!dir.empty() && chdir(dir.c_str()) != 0)
        return Refused(program, "cannot enter '" + dir + "': " + std::strerror(errno));
    return start;
}
