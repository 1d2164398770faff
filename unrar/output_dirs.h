// The directories that extracted entries go to, kept open from one entry to the next: the
// destination itself and every level of the last directory below it, so that the next entry in
// the same directory, or in a sibling or a parent of it, opens at most what differs.
#pragma once

#include <string>
#include <vector>

#include "os.h"

namespace unrar {

class OutputDirs {
public:
    OutputDirs() = default;
    ~OutputDirs();
    OutputDirs(const OutputDirs&) = delete;
    OutputDirs& operator=(const OutputDirs&) = delete;

    // The destination directory (null: the current one), made when missing; -1 when it cannot
    // be had. The descriptor stays owned by this object.
    int root(const char* destPath);
    // The directory `dirs` below the root, each level made when missing and never followed when
    // it is a link; owned by this object.
    int below(const std::vector<std::string>& dirs);
    // The same walk from `from`, without keeping it: the caller closes the result.
    static int openChain(int from, const std::vector<std::string>& dirs, bool create);

private:
    // Closes the kept levels from `depth` down.
    void keepLevels(std::size_t depth);

    std::string rootPath_;
    int rootFd_ = -1;
    os::FileId rootId_;
    std::vector<std::string> names_;  // the last directory's levels below the root
    std::vector<int> fds_;            // and their descriptors, fds_[i] for names_[0..i]
};

}  // namespace unrar
