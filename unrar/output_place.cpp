#include "output_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "safe_path.h"
#include "unrar.h"
#include "write_all.h"

namespace unrar {

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

std::string tempName() {
    static const std::string prefix = ".unrar-" + std::to_string(getpid()) + "-";
    static std::atomic<unsigned> counter{0};
    return prefix + std::to_string(counter++) + ".tmp";
}

timespec toTimespec(const EntryTime& t) {
    timespec ts{};
    if (!t.present) {
        ts.tv_nsec = UTIME_OMIT;
        return ts;
    }
    ts.tv_sec = static_cast<time_t>(t.seconds);
    ts.tv_nsec = static_cast<long>(t.nanoseconds);
    return ts;
}

void restoreTimes(int fd, const Entry& e) {
    timespec times[2] = {toTimespec(e.atime.present ? e.atime : e.mtime), toTimespec(e.mtime)};
    futimens(fd, times);
}

// Permission bits only, less the umask: set-uid, set-gid and sticky are never restored.
void restoreMode(int fd, const Entry& e, bool directory, mode_t umask) {
    if (e.unixMode()) {
        mode_t mode = static_cast<mode_t>(e.attributes & 0777) & ~umask;
        if (directory) mode |= 0700;  // the entries below it still have to be made
        fchmod(fd, mode);
    } else if (!directory && (e.attributes & 0x01)) {
        struct stat st {};
        if (fstat(fd, &st) == 0) fchmod(fd, st.st_mode & 0555);
    }
}

}  // namespace

OutputPlace::~OutputPlace() {
    discard();
    if (ownDir_ && dirFd_ >= 0) close(dirFd_);
}

int OutputPlace::locate(const char* destPath, const char* destName, const std::string& entryName) {
    if (destName && *destName) {
        std::string path = destName;
        std::size_t slash = path.rfind('/');
        std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        leaf_ = slash == std::string::npos ? path : path.substr(slash + 1);
        exact_ = true;
        if (leaf_.empty()) return ERAR_ECREATE;
        dirFd_ = open(dir.c_str(), kDirFlags);
        ownDir_ = true;
        return dirFd_ >= 0 ? ERAR_SUCCESS : ERAR_ECREATE;
    }
    std::vector<std::string> parts;
    if (!safeComponents(entryName, parts)) return ERAR_ECREATE;
    rootFd_ = dirs_.root(destPath);
    if (rootFd_ < 0) return ERAR_ECREATE;
    leaf_ = parts.back();
    parts.pop_back();
    depth_ = parts.size();
    dirFd_ = dirs_.below(parts);
    return dirFd_ >= 0 ? ERAR_SUCCESS : ERAR_ECREATE;
}

template <class Make>
int OutputPlace::createTemp(Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = tempName();
        if (make(temp_.c_str())) return ERAR_SUCCESS;
        if (errno != EEXIST) break;
    }
    // Nothing was made under the last name: discard() must not remove someone else's file.
    temp_.clear();
    return ERAR_ECREATE;
}

int OutputPlace::renameIntoPlace() {
    if (renameat(dirFd_, temp_.c_str(), dirFd_, leaf_.c_str()) != 0) {
        discard();
        return ERAR_ECREATE;
    }
    temp_.clear();
    return ERAR_SUCCESS;
}

int OutputPlace::openTemp() {
    return createTemp([this](const char* name) {
        fd_ = openat(dirFd_, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        return fd_ >= 0;
    });
}


int OutputPlace::commit(const Entry& e) {
    restoreMode(fd_, e, false, shared_.umask.get());
    restoreTimes(fd_, e);
    struct stat st {};
    bool identified = fstat(fd_, &st) == 0;
    int closed = close(fd_);
    fd_ = -1;
    if (closed != 0) {
        discard();
        return ERAR_EWRITE;
    }
    int rc = renameIntoPlace();
    if (rc == ERAR_SUCCESS && identified) shared_.written.add(st);
    return rc;
}

void OutputPlace::discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temp_.empty() && dirFd_ >= 0) unlinkat(dirFd_, temp_.c_str(), 0);
    temp_.clear();
}

int OutputPlace::makeDirectory(const Entry& e) {
    if (mkdirat(dirFd_, leaf_.c_str(), 0777) != 0 && errno != EEXIST) return ERAR_ECREATE;
    int fd = openat(dirFd_, leaf_.c_str(), kDirFlags | O_NOFOLLOW);
    if (fd < 0) return ERAR_ECREATE;
    restoreMode(fd, e, true, shared_.umask.get());
    restoreTimes(fd, e);
    close(fd);
    return ERAR_SUCCESS;
}

int OutputPlace::makeSymlink(const Entry& e, const std::string& target) {
    std::string t = target;
    if (e.link == LinkKind::WindowsSymlink || e.link == LinkKind::Junction)
        for (char& c : t)
            if (c == '\\') c = '/';
    // An exact destination name has depth 0: its link may not climb at all.
    if (!linkStaysInside(depth_, t)) return ERAR_ECREATE;
    if (createTemp([&](const char* name) { return symlinkat(t.c_str(), dirFd_, name) == 0; }) != ERAR_SUCCESS)
        return ERAR_ECREATE;
    return renameIntoPlace();
}

int OutputPlace::makeLinkTo(const Entry& e, const std::string& source, bool copy) {
    std::vector<std::string> parts;
    if (exact_ || !safeComponents(source, parts)) return ERAR_ECREATE;
    std::string leaf = parts.back();
    parts.pop_back();
    int srcDir = OutputDirs::openChain(rootFd_, parts, false);
    if (srcDir < 0) return ERAR_ECREATE;
    int rc = copy ? copyFrom(srcDir, leaf, e) : hardLink(srcDir, leaf);
    close(srcDir);
    return rc;
}

int OutputPlace::hardLink(int srcDir, const std::string& leaf) {
    if (createTemp([&](const char* name) { return linkat(srcDir, leaf.c_str(), dirFd_, name, 0) == 0; }) !=
        ERAR_SUCCESS)
        return ERAR_ECREATE;
    // Judged by what the new name holds, so a change of the source between check and link is
    // caught as well.
    struct stat st {};
    if (fstatat(dirFd_, temp_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !shared_.written.holds(st)) {
        discard();
        return ERAR_ECREATE;
    }
    // The name is the file's already: a rename onto it would do nothing and keep the temporary name.
    struct stat there {};
    if (fstatat(dirFd_, leaf_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && there.st_dev == st.st_dev &&
        there.st_ino == st.st_ino) {
        discard();
        return ERAR_SUCCESS;
    }
    return renameIntoPlace();
}

int OutputPlace::copyFrom(int srcDir, const std::string& leaf, const Entry& e) {
    // Nothing but a file of this session is opened: a FIFO or a device in the target never is.
    struct stat st {};
    if (fstatat(srcDir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !shared_.written.holds(st))
        return ERAR_ECREATE;
    int in = openat(srcDir, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) return ERAR_ECREATE;
    int rc = ERAR_ECREATE;
    if (fstat(in, &st) == 0 && shared_.written.holds(st) && openTemp() == ERAR_SUCCESS) {
        char buf[1 << 16];
        ssize_t n;
        rc = ERAR_SUCCESS;
        while (rc == ERAR_SUCCESS && (n = read(in, buf, sizeof buf)) != 0) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0)
                rc = ERAR_EREAD;
            else if (!writeAll(fd_, buf, static_cast<std::size_t>(n)))
                rc = ERAR_EWRITE;
        }
        if (rc == ERAR_SUCCESS)
            rc = commit(e);
        else
            discard();
    }
    close(in);
    return rc;
}

}  // namespace unrar
