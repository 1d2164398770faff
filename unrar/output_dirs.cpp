#include "output_dirs.h"

#include "os.h"

namespace unrar {

namespace {

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// Why the level `name` of `from` could not be had, right after the call that failed.
Status levelFault(const char* doing, int from, const std::string& name) {
    os::Error why = os::lastError();
    if (why != os::Error::Link && why != os::Error::NotFolder)
        return Status(Fault::Create, std::string(doing) + " folder " + quoted(name), os::lastSystemError());
    os::FileId there;
    if (os::identityAt(from, name, there) && there.link)
        return Status(Fault::Create, "refused: " + quoted(name) + " is a symbolic link, which is not followed");
    return Status(Fault::Create, quoted(name) + " is not a folder");
}

}  // namespace

Status ownedBeforeUse(const os::FileId& existing, const std::string& name) {
    if (existing.owner == os::userId()) return {};
    return Status(Fault::Create, "refused: " + quoted(name) + " belongs to another user and lies in a folder that others may write");
}

OutputDirs::~OutputDirs() {
    keepLevels(0);
    if (rootFd_ >= 0) os::close(rootFd_);
}

bool OutputDirs::isShared(int fd, int& known) {
    if (known < 0) {
        os::FileId id;
        known = os::identity(fd, id) && id.sharedSticky;
    }
    return known == 1;
}

void OutputDirs::closeLevel(std::size_t level) {
    Level& l = levels_[level];
    if (l.fd >= 0) os::close(l.fd);
    l.fd = -1;
    l.shared = -1;
}

void OutputDirs::keepLevels(std::size_t depth) {
    while (levels_.size() > depth) {
        closeLevel(levels_.size() - 1);
        levels_.pop_back();
    }
}

Status OutputDirs::root(const char* destPath, int& fd) {
    std::string path = destPath && *destPath ? destPath : ".";
    fd = rootFd_;
    if (rootFd_ >= 0 && path == rootPath_) {
        if (os::isAbsolutePath(path)) return {};
        // A relative destination follows the current directory, which may change between entries.
        os::FileId now;
        if (os::identityOf(path, now) && now == rootId_) return {};
    }
    keepLevels(0);
    if (rootFd_ >= 0) os::close(rootFd_);
    rootPath_ = path;
    rootShared_ = -1;
    rootFd_ = os::openDirectory(path);
    // The caller's destination is made as a whole, links in it followed: it is the caller's.
    if (rootFd_ < 0 && os::lastError() == os::Error::Missing && os::makeDirectoryPath(path))
        rootFd_ = os::openDirectory(path);
    Status rc;
    if (rootFd_ < 0)
        rc = Status(Fault::Create, "cannot open the destination " + quoted(path), os::lastSystemError());
    else if (!os::identity(rootFd_, rootId_))
        rc = Status(Fault::Create, "cannot read the destination " + quoted(path), os::lastSystemError());
    if (!rc.ok() && rootFd_ >= 0) {
        os::close(rootFd_);
        rootFd_ = -1;
    }
    fd = rootFd_;
    return rc;
}

Status OutputDirs::openLevel(int from, int& fromShared, Level& level) {
    // Made by someone else between the look and the making: looked at again, as what it is.
    for (int attempt = 0; attempt < 2; ++attempt) {
        level.fd = os::openDirectoryAt(from, level.name);
        level.shared = -1;
        if (level.fd >= 0) {
            if (!isShared(from, fromShared)) return {};
            os::FileId id;
            Status rc = os::identity(level.fd, id) ? ownedBeforeUse(id, level.name)
                                                   : levelFault("cannot read", from, level.name);
            level.shared = id.sharedSticky;
            if (!rc.ok()) {
                os::close(level.fd);
                level.fd = -1;
            }
            return rc;
        }
        if (os::lastError() != os::Error::Missing) return levelFault("cannot open", from, level.name);
        if (os::makeDirectoryAt(from, level.name)) {
            level.fd = os::openDirectoryAt(from, level.name);
            if (level.fd < 0) return levelFault("cannot open", from, level.name);
            os::FileId id;
            if (os::identity(level.fd, id)) {
                made_.add(id);
                level.shared = id.sharedSticky;
            }
            return {};
        }
        if (os::lastError() != os::Error::Exists) return levelFault("cannot create", from, level.name);
    }
    return levelFault("cannot open", from, level.name);
}

Status OutputDirs::below(const std::vector<std::string>& dirs, int& fd) {
    const std::size_t depth = dirs.size();
    std::size_t same = 0;
    while (same < depth && same < levels_.size() && dirs[same] == levels_[same].name) ++same;
    // A held parent of the last directory: the levels below it stay for the entries that follow.
    if (same == depth && (depth == 0 || levels_[depth - 1].fd >= 0)) {
        lastDepth_ = depth;
        fd = depth == 0 ? rootFd_ : levels_[depth - 1].fd;
        return {};
    }
    keepLevels(same);
    // The walk starts below the nearest held level; of the others, those this depth does not
    // hold are let go first, so that the walk itself stays within the bound.
    std::size_t start = same;
    while (start > 0 && levels_[start - 1].fd < 0) --start;
    for (std::size_t i = 0; i + 1 < start; ++i)
        if (!held(i, depth)) closeLevel(i);
    for (std::size_t i = start; i < depth; ++i) {
        if (i == levels_.size()) levels_.push_back(Level{dirs[i]});
        Level& parent = levels_[i == 0 ? 0 : i - 1];
        int from = i == 0 ? rootFd_ : parent.fd;
        Status rc = openLevel(from, i == 0 ? rootShared_ : parent.shared, levels_[i]);
        if (i > 0 && !held(i - 1, depth)) closeLevel(i - 1);
        if (!rc.ok()) {
            keepLevels(i);
            fd = -1;
            return rc;
        }
    }
    lastDepth_ = depth;
    fd = depth == 0 ? rootFd_ : levels_[depth - 1].fd;
    return {};
}

bool OutputDirs::lastIsShared() {
    if (lastDepth_ == 0) return isShared(rootFd_, rootShared_);
    Level& l = levels_[lastDepth_ - 1];
    return isShared(l.fd, l.shared);
}

int OutputDirs::openChain(int from, const std::vector<std::string>& dirs) {
    int fd = os::duplicate(from);
    for (const std::string& d : dirs) {
        if (fd < 0) return -1;
        int next = os::openDirectoryAt(fd, d);
        os::close(fd);
        fd = next;
    }
    return fd;
}

}  // namespace unrar
