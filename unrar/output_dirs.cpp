#include "output_dirs.h"

#include "os.h"

namespace unrar {

OutputDirs::~OutputDirs() {
    forgetBelow();
    if (rootFd_ >= 0) os::close(rootFd_);
}

void OutputDirs::forgetBelow() {
    if (lastFd_ >= 0) os::close(lastFd_);
    lastFd_ = -1;
    lastDirs_.clear();
}

int OutputDirs::root(const char* destPath) {
    std::string path = destPath && *destPath ? destPath : ".";
    // A relative destination follows the current directory, which may change between entries.
    if (rootFd_ >= 0 && path == rootPath_ && path[0] == '/') return rootFd_;
    forgetBelow();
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
    return rootFd_;
}

int OutputDirs::below(const std::vector<std::string>& dirs) {
    if (dirs.empty()) return rootFd_;
    if (lastFd_ >= 0 && dirs == lastDirs_) return lastFd_;
    forgetBelow();
    lastFd_ = openChain(rootFd_, dirs, true);
    if (lastFd_ >= 0) lastDirs_ = dirs;
    return lastFd_;
}

int OutputDirs::openChain(int from, const std::vector<std::string>& dirs, bool create) {
    int fd = os::duplicate(from);
    for (const std::string& d : dirs) {
        if (fd < 0) return -1;
        int next = os::openDirectoryAt(fd, d);
        if (next < 0 && create && os::lastError() == os::Error::Missing && os::makeDirectoryAt(fd, d))
            next = os::openDirectoryAt(fd, d);
        os::close(fd);
        fd = next;
    }
    return fd;
}

}  // namespace unrar
