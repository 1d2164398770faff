#include "output_place.h"

#include <atomic>

#include "os.h"
#include "safe_path.h"
#include "status.h"
#include "write_all.h"

namespace unrar {

namespace {

std::string tempName() {
    static const std::string prefix = ".unrar-" + std::to_string(os::processId()) + "-";
    static std::atomic<unsigned> counter{0};
    return prefix + std::to_string(counter++) + ".tmp";
}

os::Time timeOf(const EntryTime& t) { return os::Time{t.present, t.seconds, t.nanoseconds}; }

void restoreTimes(int fd, const Entry& e) { os::setTimes(fd, timeOf(e.atime.present ? e.atime : e.mtime), timeOf(e.mtime)); }

// A file's permission bits, made at its creation (which applies the umask): set-uid, set-gid and
// sticky are never restored; without Unix permissions the read-only attribute takes the write bits.
unsigned fileMode(const Entry& e) {
    if (e.unixMode()) return e.attributes & 0777;
    return (e.attributes & 0x01) ? 0444 : 0666;
}

// A directory's permission bits, less the umask: it may exist already, so they are set, not made.
void restoreDirectoryMode(int fd, const Entry& e, unsigned umask) {
    if (!e.unixMode()) return;
    // The owner keeps full access: the entries below it still have to be made.
    os::setPermissions(fd, ((e.attributes & 0777) & ~umask) | 0700);
}

}  // namespace

Status OutputPlace::cannotCreate() const {
    const os::Error error = os::lastError();
    Status rc = error == os::Error::ReadOnly ? Status(Fault::Create, "cannot create: read-only file system")
                : error == os::Error::NoSpace ? Status(Fault::Create, "cannot create: no space left")
                : error == os::Error::Denied  ? Status(Fault::Create, "cannot create: permission denied")
                                              : Status(Fault::Create);
    // Not allowed to make a name: the destination's fault only when the destination itself
    // refuses us; a folder below it that does, or a sticky folder's rule on one name, is the entry's.
    const bool refused = error == os::Error::Denied && rootFd_ >= 0 && !os::mayCreateIn(rootFd_);
    if (error == os::Error::ReadOnly || error == os::Error::NoSpace || refused) rc.ofTarget();
    return rc;
}

OutputPlace::~OutputPlace() {
    discard();
    if (ownDir_ && dirFd_ >= 0) os::close(dirFd_);
}

Status OutputPlace::locate(const char* destPath, const char* destName, const std::string& entryName) {
    if (destName && *destName) {
        std::string path = destName;
        std::size_t slash = path.rfind('/');
        std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        leaf_ = slash == std::string::npos ? path : path.substr(slash + 1);
        exact_ = true;
        if (leaf_.empty()) return Fault::Create;
        dirFd_ = os::openDirectory(dir);
        ownDir_ = true;
        return dirFd_ >= 0 ? Status() : cannotCreate();
    }
    std::vector<std::string> parts;
    if (!safeComponents(entryName, parts)) return Fault::Create;
    rootFd_ = dirs_.root(destPath);
    if (rootFd_ < 0) return Status(Fault::Create, "cannot open or make the destination").ofTarget();
    leaf_ = parts.back();
    parts.pop_back();
    depth_ = parts.size();
    dirFd_ = dirs_.below(parts);
    if (dirFd_ < 0) return cannotCreate();
    parents_ = std::move(parts);
    return {};
}

template <class Make>
Status OutputPlace::createTemp(Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = tempName();
        if (make(temp_.c_str())) return Fault::None;
        if (os::lastError() != os::Error::Exists) break;
    }
    Status rc = cannotCreate();
    // Nothing was made under the last name: discard() must not remove someone else's file.
    temp_.clear();
    return rc;
}

Status OutputPlace::renameIntoPlace() {
    if (!os::renameAt(dirFd_, temp_, leaf_)) {
        Status rc = cannotCreate();
        discard();
        return rc;
    }
    temp_.clear();
    return Fault::None;
}

Status OutputPlace::openTemp(unsigned mode) {
    return createTemp([this, mode](const char* name) {
        fd_ = os::createFileAt(dirFd_, name, mode);
        return fd_ >= 0;
    });
}

Status OutputPlace::openFile(const Entry& e) {
    unsigned mode = fileMode(e);
    // The name, when nothing has it: one call instead of a temporary name and a rename. Anything
    // there (a link included, which O_EXCL never follows) is replaced only on commit.
    fd_ = os::createFileAt(dirFd_, leaf_, mode);
    if (fd_ >= 0) {
        created_ = true;
        return Fault::None;
    }
    if (os::lastError() != os::Error::Exists) return cannotCreate();
    Status rc = mayReplace(e);
    if (!rc.ok()) return rc;
    return openTemp(mode);
}

Status OutputPlace::mayReplace(const Entry& e) const {
    const Overwrite rule = shared_.overwrite;
    if (rule == Overwrite::Always) return {};
    os::Time there;
    if (!os::modificationTimeAt(dirFd_, leaf_, there)) return {};
    if (rule == Overwrite::Never) return Status(Fault::Exists, "exists, not replaced");
    const bool newer = e.mtime.present && (e.mtime.seconds > there.seconds ||
                                           (e.mtime.seconds == there.seconds && e.mtime.nanoseconds > there.nanoseconds));
    if (newer) return {};
    return Status(Fault::Exists, "the file there is as new or newer, not replaced");
}

Status OutputPlace::commit(const Entry& e) {
    restoreTimes(fd_, e);
    os::FileId st;
    bool identified = os::identity(fd_, st);
    bool closed = os::close(fd_);
    fd_ = -1;
    if (!closed) {
        discard();
        return Fault::Write;
    }
    Status rc = created_ ? Fault::None : renameIntoPlace();
    created_ = false;
    if (rc == Fault::None && identified) shared_.written.add(st);
    return rc;
}

void OutputPlace::discard() {
    if (fd_ >= 0) os::close(fd_);
    fd_ = -1;
    if (!temp_.empty() && dirFd_ >= 0) os::removeAt(dirFd_, temp_);
    temp_.clear();
    if (created_) os::removeAt(dirFd_, leaf_);
    created_ = false;
}

Status OutputPlace::makeDirectory(const Entry& e) {
    if (!os::makeDirectoryAt(dirFd_, leaf_) && os::lastError() != os::Error::Exists) return cannotCreate();
    int fd = os::openDirectoryAt(dirFd_, leaf_);
    if (fd < 0) return cannotCreate();
    restoreDirectoryMode(fd, e, shared_.umask.get());
    os::close(fd);
    // Set once the session ends: the files written into the directory would change its time.
    shared_.directoryTimes.add(exact_ ? dirFd_ : rootFd_, parents_, leaf_,
                               timeOf(e.atime.present ? e.atime : e.mtime), timeOf(e.mtime));
    return Fault::None;
}

Status OutputPlace::makeSymlink(const Entry& e, const std::string& target) {
    std::string t = target;
    if (e.link == LinkKind::WindowsSymlink || e.link == LinkKind::Junction)
        for (char& c : t)
            if (c == '\\') c = '/';
    // An exact destination name has depth 0: its link may not climb at all.
    if (!linkStaysInside(depth_, t)) return Fault::Create;
    if (Status rc = mayReplace(e); !rc.ok()) return rc;
    Status rc = createTemp([&](const char* name) { return os::symlinkAt(t, dirFd_, name); });
    return rc.ok() ? renameIntoPlace() : rc;
}

Status OutputPlace::makeLinkTo(const Entry& e, const std::string& source, bool copy) {
    std::vector<std::string> parts;
    if (exact_ || !safeComponents(source, parts)) return Fault::Create;
    if (!copy)
        if (Status rc = mayReplace(e); !rc.ok()) return rc;
    std::string leaf = parts.back();
    parts.pop_back();
    int srcDir = OutputDirs::openChain(rootFd_, parts, false);
    if (srcDir < 0) return Fault::Create;
    Status rc = copy ? copyFrom(srcDir, leaf, e) : hardLink(srcDir, leaf);
    os::close(srcDir);
    return rc;
}

Status OutputPlace::hardLink(int srcDir, const std::string& leaf) {
    Status made = createTemp([&](const char* name) { return os::hardLinkAt(srcDir, leaf, dirFd_, name); });
    if (!made.ok()) return made;
    // Judged by what the new name holds, so a change of the source between check and link is
    // caught as well.
    os::FileId st;
    if (!os::identityAt(dirFd_, temp_, st) || !shared_.written.holds(st)) {
        discard();
        return Fault::Create;
    }
    // The name is the file's already: a rename onto it would do nothing and keep the temporary name.
    os::FileId there;
    if (os::identityAt(dirFd_, leaf_, there) && there == st) {
        discard();
        return Fault::None;
    }
    return renameIntoPlace();
}

Status OutputPlace::copyFrom(int srcDir, const std::string& leaf, const Entry& e) {
    // Nothing but a file of this session is opened: a FIFO or a device in the target never is.
    os::FileId st;
    if (!os::identityAt(srcDir, leaf, st) || !shared_.written.holds(st))
        return Fault::Create;
    int in = os::openFileAt(srcDir, leaf);
    if (in < 0) return Fault::Create;
    Status rc = os::identity(in, st) && shared_.written.holds(st) ? openFile(e) : Status(Fault::Create);
    if (rc.ok()) {
        char buf[1 << 16];
        long n;
        while (rc == Fault::None && (n = os::read(in, buf, sizeof buf)) != 0) {
            if (n < 0)
                rc = Fault::Read;
            else if (!writeAll(fd_, buf, static_cast<std::size_t>(n)))
                rc = Fault::Write;
        }
        if (rc == Fault::None)
            rc = commit(e);
        else
            discard();
    }
    os::close(in);
    return rc;
}

}  // namespace unrar
