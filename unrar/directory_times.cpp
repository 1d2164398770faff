/*
 * Collects directory times during extraction and sets them when the DirectoryTimes is destroyed,
 * or when apply() is called. add() keeps its own duplicate descriptor of each base directory and
 * an index into those descriptors for every pending path. apply() reopens each path from its base
 * through OutputDirs::openChain.
 */
#include "directory_times.h"

#include "output_dirs.h"

namespace unrar {

// The descriptors are closed only after apply(), since every pending path is opened relative to
// one of them.
DirectoryTimes::~DirectoryTimes() {
    apply();
    for (os::Fd fd : bases_) os::close(fd);
}

void DirectoryTimes::add(os::Fd base, const std::vector<std::string>& dirs, const std::string& leaf,
                         const os::Time& access, const os::Time& modification) {
    // When neither time is present, the directory is not recorded at all.
    if (!access.present && !modification.present) return;
    os::FileId id;
    if (!os::identity(base, id)) return;
    // Entries share the destination: one descriptor of it serves them all.
    if (bases_.empty() || !(baseIds_.back() == id)) {
        os::Fd own = os::duplicate(base);
        if (own < 0) return;
        bases_.push_back(own);
        baseIds_.push_back(id);
    }
    Pending p{bases_.size() - 1, dirs, access, modification};
    p.path.push_back(leaf);
    pending_.push_back(std::move(p));
}

void DirectoryTimes::apply() {
    for (const Pending& p : pending_) {
        os::Fd fd = OutputDirs::openChain(bases_[p.base], p.path);
        // A directory that can no longer be reached is skipped without an error.
        if (fd < 0) continue;
        os::setTimes(fd, p.access, p.modification);
        os::close(fd);
    }
    pending_.clear();
}

}  // namespace unrar
