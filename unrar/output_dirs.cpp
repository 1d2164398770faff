#include "output_dirs.h"

#include "os.h"

namespace unrar {

namespace {

// The directory `name` in `from`, made when missing and `create` is set; never a link.
int openLevel(int from, const std::string& name, bool create) {
    int fd = os::openDirectoryAt(from, name);
    if (fd < 0 && create && os::lastError() == os::Error::Missing && os::makeDirectoryAt(from, name))
        fd = os::openDirectoryAt(from, name);
    return fd;
}

}  // namespace

OutputDirs::~OutputDirs() {
    keepLevels(0);
    if (rootFd_ >= 0) os::close(rootFd_);
}

void OutputDirs::keepLevels(std::size_t depth) {
    while (fds_.size() > depth) {
        os::close(fds_.back());
        fds_.pop_back();
    }
    names_.resize(fds_.size());
}

int OutputDirs::root(const char* destPath) {
    std::string path = destPath && *destPath ? destPath : ".";
    if (rootFd_ >= 0 && path == rootPath_) {
        if (path[0] == '/') return rootFd_;
        // A relative destination follows the current directory, which may change between entries.
        os::FileId now;
        if (os::identityOf(path, now) && now == rootId_)
            return rootFd_;
    }
    keepLevels(0);
    if (rootFd_ >= 0) os::close(rootFd_);
    rootPath_ = path;
    rootFd_ = os::openDirectory(path);
    if (rootFd_ < 0 && os::lastError() == os::Error::Missing) {
        // The caller's destination is made as a whole, links in it followed: it is the caller's.
        for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
            std::string prefix = slash == std::string::npos ? path : path.substr(0, slash);
            if (!os::makeDirectory(prefix) && os::lastError() != os::Error::Exists) break;
            if (slash == std::string::npos) break;
        }
        rootFd_ = os::openDirectory(path);
    }
    if (rootFd_ >= 0 && !os::identity(rootFd_, rootId_)) {
        os::close(rootFd_);
        rootFd_ = -1;
    }
    return rootFd_;
}

int OutputDirs::below(const std::vector<std::string>& dirs) {
    std::size_t same = 0;
    while (same < dirs.size() && same < names_.size() && dirs[same] == names_[same]) ++same;
    // A parent of the last directory: its levels below stay open for the entries that follow.
    if (same == dirs.size()) return same == 0 ? rootFd_ : fds_[same - 1];
    keepLevels(same);
    for (std::size_t i = same; i < dirs.size(); ++i) {
        int fd = openLevel(fds_.empty() ? rootFd_ : fds_.back(), dirs[i], true);
        if (fd < 0) return -1;
        fds_.push_back(fd);
        names_.push_back(dirs[i]);
    }
    return fds_.empty() ? rootFd_ : fds_.back();
}

int OutputDirs::openChain(int from, const std::vector<std::string>& dirs, bool create) {
    int fd = os::duplicate(from);
    for (const std::string& d : dirs) {
        if (fd < 0) return -1;
        int next = openLevel(fd, d, create);
        os::close(fd);
        fd = next;
    }
    return fd;
}

}  // namespace unrar
