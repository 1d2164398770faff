/*
 * Searches one directory for entries matching a mask, through FindFirst, FindNext and FindClose.
 * FindFirst opens the directory into a SearchState held by the record and reads the first admitted
 * entry. FindNext reads on from the same state, and FindClose destroys it, closing the directory.
 * Each entry is stat'ed and given attributes, and entries that carry a bit not asked for are
 * skipped.
 */
#include "file_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "current_dir.h"
#include "exceptions.h"
#include "names.h"

namespace vcl {

struct SearchState {
    DIR* dir = nullptr;
    std::string dirPath;
    std::string mask;
    // These are attribute bits an entry must not have to be returned.
    int excluded = 0;
    ~SearchState() {
        if (dir) closedir(dir);
    }
};

TSearchRec::TSearchRec() = default;
TSearchRec::~TSearchRec() = default;
TSearchRec::TSearchRec(TSearchRec&&) noexcept = default;
TSearchRec& TSearchRec::operator=(TSearchRec&&) noexcept = default;

namespace {

bool InGroup(gid_t gid) {
    if (gid == getegid()) return true;
    const int n = getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == gid) return true;
    return false;
}

// The permission bits decide, for root as for anyone: root may write anything, which would leave
// no file read-only.
bool ReadOnlyFor(const struct stat& st) {
    // The owner's bit applies when we own the file, else the group's bit when we are in its group,
    // else the others' bit. For example, mode 0644 owned by another user of our group is
    // read-only.
    const mode_t write = st.st_uid == geteuid() ? S_IWUSR : InGroup(st.st_gid) ? S_IWGRP : S_IWOTH;
    return (st.st_mode & write) == 0;
}

int AttributesOf(const std::string& name, const struct stat& st) {
    int attr = 0;
    if (S_ISDIR(st.st_mode))
        attr |= faDirectory;
    else if (S_ISREG(st.st_mode))
        attr |= faArchive;
    else
        attr |= faSysFile;
    if (name[0] == '.' && name != "." && name != "..") attr |= faHidden;
    if (ReadOnlyFor(st)) attr |= faReadOnly;
    return attr;
}

// Fills F with the next admitted entry; false at the end of the directory.
bool NextMatch(TSearchRec& F) {
    SearchState& s = *F.FindHandle;
    while (const dirent* e = readdir(s.dir)) {
        const std::string name = e->d_name;
        if (!MatchesMask(name, s.mask)) continue;
        const std::string full = JoinPath(s.dirPath, name);
        struct stat st {};
        // A link is what it points to; a dangling one is itself.
        if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) continue;  // gone meanwhile
        const int attr = AttributesOf(name, st);
        if (attr & s.excluded) continue;
        F.Name = name;
        F.Attr = attr;
        F.Size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
        return true;
    }
    return false;
}

}  // namespace

int FindFirst(const std::string& path, int attr, TSearchRec& F) {
    FindClose(F);
    const std::string native = NativePath(path);
    const std::size_t slash = native.rfind('/');
    auto state = std::make_unique<SearchState>();
    state->mask = slash == std::string::npos ? native : native.substr(slash + 1);
    const std::string dirName = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
    state->dirPath = ResolvePath(dirName);
    // Read-only and archive entries are never excluded; hidden, system and directory entries come
    // back only when their bit is in attr.
    state->excluded = ~attr & (faHidden | faSysFile | faVolumeID | faDirectory);
    state->dir = opendir(state->dirPath.c_str());
    // On failure the I/O code of errno is returned, and F holds no handle, since it was closed at
    // the start.
    if (!state->dir) return InOutCodeFromErrno(errno);
    F.FindHandle = std::move(state);
    if (NextMatch(F)) return 0;
    // Nothing was admitted, so the directory is closed here and the caller need not call
    // FindClose.
    FindClose(F);
    return 2;
}

int FindNext(TSearchRec& F) {
    // This is also reached after FindFirst failed or after FindClose ran.
    if (!F.FindHandle) return 18;
    return NextMatch(F) ? 0 : 18;
}

void FindClose(TSearchRec& F) {
    F.FindHandle.reset();
}

}  // namespace vcl
