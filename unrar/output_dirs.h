// The directories that extracted entries go to, kept open from one entry to the next: the
// destination itself and the last directory below it.
#pragma once

#include <string>
#include <vector>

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
    void forgetBelow();

    std::string rootPath_;
    int rootFd_ = -1;
    std::vector<std::string> lastDirs_;
    int lastFd_ = -1;
};

}  // namespace unrar
