#include "output_place.h"

#include "os.h"
#include "safe_path.h"
#include "status.h"
#include "write_all.h"

namespace unrar {

namespace {

os::Time timeOf(const EntryTime& t) { return os::Time{t.present, t.seconds, t.nanoseconds}; }

void restoreTimes(int fd, const Entry& e) { os::setTimes(fd, timeOf(e.atime.present ? e.atime : e.mtime), timeOf(e.mtime)); }

// A file's permission bits, made at its creation (which applies the umask): set-uid, set-gid and
// sticky are never restored; without Unix permissions the read-only attribute takes the write bits.
unsigned fileMode(const Entry& e) {
    if (e.unixMode()) return e.attributes & 0777;
    return (e.attributes & 0x01) ? 0444 : 0666;
}

std::string octal(unsigned mode) {
    std::string text;
    for (int shift = 9; shift >= 0; shift -= 3) text += static_cast<char>('0' + ((mode >> shift) & 7));
    return text;
}

// A directory's permission bits, less the umask, on a directory this run made. The owner keeps
// full access: the entries below it still have to be made.
Status restoreDirectoryMode(int fd, const Entry& e, unsigned umask) {
    if (!e.unixMode()) return {};
    unsigned mode = ((e.attributes & 0777) & ~umask) | 0700;
    if (os::setPermissions(fd, mode)) return {};
    return Status(Fault::Create, "cannot give the folder the mode " + octal(mode), os::lastSystemError());
}

}  // namespace

std::string TempNames::next() {
    if (prefix_.empty()) prefix_ = ".unrar-" + std::to_string(os::processId()) + "-";
    return prefix_ + std::to_string(count_++) + ".tmp";
}

Status OutputPlace::judged(Status rc) const {
    const os::Error error = os::errorOf(rc.systemError());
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

Status OutputPlace::cannot(const char* what) const { return judged(Status(Fault::Create, what, os::lastSystemError())); }

Status OutputPlace::locate(const char* destPath, const char* destName, const std::string& entryName) {
    if (destName && *destName) {
        std::string dir;
        os::splitPath(destName, dir, leaf_);
        exact_ = true;
        if (leaf_.empty()) return Status(Fault::Create, "the file name given ends in a separator");
        dirFd_ = os::openDirectory(dir);
        ownDir_ = true;
        return dirFd_ >= 0 ? Status() : cannot("cannot open the folder of the file name given");
    }
    if (Status rc = safeComponents(entryName, parents_); !rc.ok()) return rc;
    if (Status rc = dirs_.root(destPath, rootFd_); !rc.ok()) return rc.ofTarget();
    leaf_ = parents_.back();
    parents_.pop_back();
    return judged(dirs_.below(parents_, dirFd_));
}

Status OutputPlace::mayUseWhatIsThere() {
    os::FileId there;
    if (exact_ || !dirs_.lastIsShared() || !os::identityAt(dirFd_, leaf_, there)) return {};
    return ownedBeforeUse(there, leaf_);
}

template <class Make>
Status OutputPlace::createTemp(Make make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = shared_.temps.next();
        if (unfinished_.make(dirFd_, temp_, [&] { return make(temp_.c_str()); })) return Fault::None;
        if (os::lastError() != os::Error::Exists) break;
    }
    Status rc = cannot("cannot create a temporary name beside it");
    // Nothing was made under the last name: discard() must not remove someone else's file.
    temp_.clear();
    return rc;
}

Status OutputPlace::renameIntoPlace() {
    if (!os::renameAt(dirFd_, temp_, leaf_)) {
        Status rc = cannot("cannot put it in place");
        discard();
        return rc;
    }
    unfinished_.release();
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
    if (unfinished_.make(dirFd_, leaf_, [&] { return (fd_ = os::createFileAt(dirFd_, leaf_, mode)) >= 0; })) {
        created_ = true;
        return Fault::None;
    }
    if (os::lastError() != os::Error::Exists) return cannot("cannot create");
    Status rc = mayUseWhatIsThere();
    if (rc.ok()) rc = mayReplace(e);
    return rc.ok() ? openTemp(mode) : rc;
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
        Status rc(Fault::Write, "cannot finish writing the file", os::lastSystemError());
        discard();
        return rc;
    }
    Status rc;
    if (created_)
        unfinished_.release();
    else
        rc = renameIntoPlace();
    created_ = false;
    if (rc.ok() && identified) shared_.written.add(st);
    return rc;
}

void OutputPlace::discard() {
    if (fd_ >= 0) os::close(fd_);
    fd_ = -1;
    if (!temp_.empty() && dirFd_ >= 0) os::removeAt(dirFd_, temp_);
    temp_.clear();
    if (created_) os::removeAt(dirFd_, leaf_);
    created_ = false;
    unfinished_.release();
}

Status OutputPlace::makeDirectory(const Entry& e) {
    bool made = os::makeDirectoryAt(dirFd_, leaf_);
    if (!made && os::lastError() != os::Error::Exists) return cannot("cannot create the folder");
    if (Status rc = made ? Status() : mayUseWhatIsThere(); !rc.ok()) return rc;
    int fd = os::openDirectoryAt(dirFd_, leaf_);
    if (fd < 0) {
        if (os::lastError() == os::Error::Link || os::lastError() == os::Error::NotFolder)
            return Status(Fault::Create, "something else than a folder has its name");
        return cannot("cannot open the folder");
    }
    // A folder that was there keeps its mode and times: they are its owner's choice.
    os::FileId id;
    bool identified = os::identity(fd, id);
    if (made && identified) dirs_.noteMade(id);
    Status rc;
    if (made || (identified && dirs_.made(id))) {
        rc = restoreDirectoryMode(fd, e, shared_.umask.get());
        // Set once the session ends: the files written into the folder would change its time.
        shared_.directoryTimes.add(exact_ ? dirFd_ : rootFd_, parents_, leaf_,
                                   timeOf(e.atime.present ? e.atime : e.mtime), timeOf(e.mtime));
    }
    os::close(fd);
    return rc;
}

Status OutputPlace::makeSymlink(const Entry& e, const std::string& target) {
    std::string t = target;
    if (e.link == LinkKind::WindowsSymlink || e.link == LinkKind::Junction)
        for (char& c : t)
            if (c == '\\') c = '/';
    // An exact destination name has depth 0: its link may not climb at all.
    if (!linkStaysInside(parents_.size(), t)) return Status(Fault::Create, "refused: the link leads out of the destination");
    if (Status rc = mayUseWhatIsThere(); !rc.ok()) return rc;
    if (Status rc = mayReplace(e); !rc.ok()) return rc;
    Status rc = createTemp([&](const char* name) { return os::symlinkAt(t, dirFd_, name); });
    return rc.ok() ? renameIntoPlace() : rc;
}

Status OutputPlace::makeLinkTo(const Entry& e, const std::string& source, bool copy) {
    if (exact_) return Status(Fault::Create, "a link to another entry needs the destination folder");
    std::vector<std::string> parts;
    if (Status rc = safeComponents(source, parts); !rc.ok()) return rc;
    source_ = source;
    if (!copy)
        if (Status rc = mayReplace(e); !rc.ok()) return rc;
    std::string leaf = parts.back();
    parts.pop_back();
    int srcDir = OutputDirs::openChain(rootFd_, parts);
    if (srcDir < 0) return notWritten();
    Status rc = copy ? copyFrom(srcDir, leaf, e) : hardLink(srcDir, leaf);
    os::close(srcDir);
    return rc;
}

Status OutputPlace::notWritten() const {
    return Status(Fault::Create, "refused: its source \"" + source_ + "\" is not a file this run extracted");
}

Status OutputPlace::hardLink(int srcDir, const std::string& leaf) {
    if (Status rc = mayUseWhatIsThere(); !rc.ok()) return rc;
    if (Status rc = createTemp([&](const char* name) { return os::hardLinkAt(srcDir, leaf, dirFd_, name); }); !rc.ok())
        return os::lastError() == os::Error::Missing ? notWritten() : rc;
    // Judged by what the new name holds, so a change of the source between check and link is
    // caught as well.
    os::FileId st;
    if (!os::identityAt(dirFd_, temp_, st) || !shared_.written.holds(st)) {
        discard();
        return notWritten();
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
    if (!os::identityAt(srcDir, leaf, st) || !shared_.written.holds(st)) return notWritten();
    int in = os::openFileAt(srcDir, leaf);
    if (in < 0) return notWritten();
    Status rc = notWritten();
    if (os::identity(in, st) && shared_.written.holds(st) && (rc = openFile(e)).ok()) {
        char buf[1 << 16];
        long n;
        while (rc.ok() && (n = os::read(in, buf, sizeof buf)) != 0) {
            if (n < 0)
                rc = Status(Fault::Read, "cannot read the link's source", os::lastSystemError());
            else if (!writeAll(fd_, buf, static_cast<std::size_t>(n)))
                rc = Status(Fault::Write, "cannot write the file", os::lastSystemError());
        }
        if (rc.ok())
            rc = commit(e);
        else
            discard();
    }
    os::close(in);
    return rc;
}

}  // namespace unrar
