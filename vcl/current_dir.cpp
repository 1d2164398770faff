/*
 * Changes the process current directory and turns names in either the Windows or the native form
 * into paths to open. ChDir passes a name through NativePath, which maps drive letters via the
 * drive table, and ResolvePath, which finds each missing level case-blind. ChangeTo then calls
 * chdir and records both the directory left and the one entered in the per-drive memory, which a
 * bare "d:" later reads back. GetCurrentDir reads the process directory again and marks a drive's
 * root with a trailing "/".
 */
#include "current_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "case_blind_entry.h"
#include "drives.h"
#include "exceptions.h"
#include "io_error_codes.h"
#include "process_dir.h"

namespace vcl {

namespace {

// Only exactly two characters, such as "d:", count as a bare drive; "d:x" goes through the path
// route instead.
bool IsBareDrive(const std::string& s) {
    return s.size() == 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
}

bool HasDriveLetter(const std::string& s) {
    return s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
}

// stat follows links, so a link to a directory counts; entering also needs execute permission on
// it.
bool IsEnterableDir(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// lstat does not follow links, so a dangling link still counts as present and is never searched
// for case-blind.
bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// When chdir fails, errno becomes the EInOutError and neither drive's memory changes.
void ChangeTo(const std::string& native) {
    const std::string before = ProcessCurrentDir();
    if (chdir(native.c_str()) != 0) RaiseInOutError(errno);
    // The drive left behind keeps where the process was on it.
    if (!before.empty()) RememberDriveDir(before);
    RememberDriveDir(ProcessCurrentDir());
}

}  // namespace

std::string GetCurrentDir() {
    std::string dir = ProcessCurrentDir();
    const char drive = DriveOf(dir);
    // With a drive rooted at "/mnt/d", a process in "/mnt/d" reads as "/mnt/d/"; a root of "/" is
    // left alone so it never becomes "//".
    if (drive && dir != "/" && DriveRoot(drive) == dir) dir += '/';
    return dir;
}

void ChDir(const std::string& dir) {
    if (!IsBareDrive(dir)) {
        ChangeTo(ResolvePath(dir));
        return;
    }
    const std::string root = DriveRoot(dir[0]);
    if (root.empty()) throw EInOutError(kInvalidDrive);
    try {
        // The drive's remembered directory may be gone; the failure is reported as kDriveNotReady
        // only when the drive's root cannot be entered either, else the system's own error goes
        // on.
        ChangeTo(DriveCurrentDir(dir[0]));
    } catch (const EInOutError&) {
        if (!IsEnterableDir(root)) throw EInOutError(kDriveNotReady);
        throw;
    }
}

bool SetCurrentDir(const std::string& dir) {
    try {
        ChDir(dir);
        return true;
    } catch (const EInOutError&) {
        return false;
    }
}

bool CreateDir(const std::string& dir) {
    return !dir.empty() && mkdir(ResolvePath(dir).c_str(), 0777) == 0;
}

std::string JoinPath(const std::string& dir, std::string part) {
    while (!part.empty() && part[0] == '/') part.erase(0, 1);
    if (part.empty()) return dir;
    // JoinPath("/", "/x") gives "/x" and JoinPath("/a", "x") gives "/a/x".
    return dir == "/" ? "/" + part : dir + "/" + part;
}

std::string NativePath(const std::string& name) {
    std::string path = name;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (HasDriveLetter(path)) {
        const std::string root = DriveRoot(path[0]);
        // An unknown letter is returned with its backslashes already turned into slashes.
        if (root.empty()) return path;
        const std::string rest = path.substr(2);
        if (!rest.empty() && rest[0] == '/') return JoinPath(root, rest);
        return JoinPath(DriveCurrentDir(path[0]), rest);
    }
    // The original name is tested, so only a leading backslash means the current drive's root; a
    // leading "/" stays a native absolute path.
    if (!name.empty() && name[0] == '\\') {
        const char drive = DriveOf(ProcessCurrentDir());
        return drive ? JoinPath(DriveRoot(drive), path) : path;
    }
    return path;
}

std::string ResolvePath(const std::string& name) {
    const std::string native = NativePath(name);
    // Only relative names that do not exist exactly are searched level by level.
    if (native.empty() || native[0] == '/' || Exists(native)) return native;
    std::string resolved;
    std::size_t start = 0;
    // The "<=" lets the last part be handled; an empty part from "//" or a trailing "/" is kept as
    // an empty level.
    while (start <= native.size()) {
        std::size_t end = native.find('/', start);
        if (end == std::string::npos) end = native.size();
        std::string part = native.substr(start, end - start);
        const std::string prefix = resolved;
        if (!part.empty() && part != "." && part != ".." &&
            !Exists(JoinPath(prefix.empty() ? "." : prefix, part))) {
            // For "Docs/readme" where only "docs" exists, "./Docs" is missing, the lookup in ""
            // returns "docs", and "readme" is then looked for inside "docs".
            const std::string found = namefold::CaseBlindEntry(prefix, part);
            // Nothing matches: the rest cannot exist either; leave it as given.
            if (found.empty()) return prefix.empty() ? native : prefix + native.substr(start - 1);
            part = found;
        }
        resolved = prefix.empty() ? part : prefix + "/" + part;
        start = end + 1;
    }
    return resolved;
}

}  // namespace vcl
