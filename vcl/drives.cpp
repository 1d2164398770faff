/*
 * Keeps one lazily built table of drive letters over root directories, plus a directory remembered
 * per drive. Every lookup goes through TheTable, which reads the system's table on first use.
 * SetDriveRoots replaces the table, and ResetDrives drops it so that the next lookup rebuilds it.
 * DriveOf picks the longest root containing a path, and the per-drive lookups build on it.
 */
#include "drives.h"

#include <QStorageInfo>
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "process_dir.h"

namespace vcl {

namespace {

struct Table {
    std::vector<TDrive> drives;
    std::map<char, std::string> remembered;
};

std::optional<Table> table;

// A volume counts only when its mount point starts with one of the three parents and its device
// holds a '/' or ':'. The sorted list is made unique, then "/" goes first so it becomes C:.
std::vector<std::string> SystemRoots() {
    static const char* const mountParents[] = {"/media/", "/mnt/", "/run/media/"};
    std::vector<std::string> mounts;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const std::string path = volume.rootPath().toStdString();
        const bool underParent = std::any_of(std::begin(mountParents), std::end(mountParents),
                                             [&](const char* p) { return path.rfind(p, 0) == 0; });
        // Real file systems come from a device or a network share; pseudo ones from nowhere.
        const std::string device = volume.device().toStdString();
        const bool real = device.find('/') != std::string::npos || device.find(':') != std::string::npos;
        if (underParent && real) mounts.push_back(path);
    }
    std::sort(mounts.begin(), mounts.end());
    mounts.erase(std::unique(mounts.begin(), mounts.end()), mounts.end());
    mounts.insert(mounts.begin(), "/");
    return mounts;
}

Table& TheTable() {
    if (!table) SetDriveRoots(SystemRoots());
    return *table;
}

// True when path lies at or below dir (a native directory without trailing "/" unless it is "/").
bool Contains(const std::string& dir, const std::string& path) {
    // For "/" every absolute path is inside. Otherwise dir must be a prefix ending at a '/'
    // boundary, so "/mnt/a" contains "/mnt/a/x" but not "/mnt/ab".
    if (dir == "/") return !path.empty() && path[0] == '/';
    return path.rfind(dir, 0) == 0 && (path.size() == dir.size() || path[dir.size()] == '/');
}

}  // namespace

const std::vector<TDrive>& Drives() {
    return TheTable().drives;
}

void SetDriveRoots(const std::vector<std::string>& roots) {
    Table t;
    char letter = 'C';
    for (const auto& root : roots) {
        // Letters stop at Z, so roots after the 24th get no drive.
        if (letter > 'Z') break;
        std::string r = root;
        while (r.size() > 1 && r.back() == '/') r.pop_back();
        t.drives.push_back({letter++, r});
    }
    table = std::move(t);
}

void ResetDrives() {
    table.reset();
}

std::string DriveRoot(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const auto& d : Drives())
        if (d.Letter == upper) return d.Root;
    return "";
}

char DriveOf(const std::string& nativePath) {
    char best = 0;
    std::size_t bestLength = 0;
    for (const auto& d : Drives())
        if (Contains(d.Root, nativePath) && (best == 0 || d.Root.size() > bestLength)) {
            best = d.Letter;
            bestLength = d.Root.size();
        }
    return best;
}

std::string DriveCurrentDir(char letter) {
    const std::string root = DriveRoot(letter);
    if (root.empty()) return "";
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const std::string cwd = ProcessCurrentDir();
    // The process directory wins when it lies on this drive; the remembered directory is only
    // consulted otherwise.
    if (!cwd.empty() && DriveOf(cwd) == upper) return cwd;
    const auto& remembered = TheTable().remembered;
    const auto it = remembered.find(upper);
    return it != remembered.end() ? it->second : root;
}

void RememberDriveDir(const std::string& nativeDir) {
    const char drive = DriveOf(nativeDir);
    if (drive) TheTable().remembered[drive] = nativeDir;
}

}  // namespace vcl
