// A folder that cannot take an install, the way a user's target fails: a read-only file system,
// one with no space left, or a regular file where the folder should be. As root (who ignores
// permission bits) a small tmpfs is mounted over the folder; otherwise a read-only target is a
// folder without write permission, and a full one cannot be made (ready() says why).
#pragma once

#include <string>

namespace rartest {

class UnwritableDir {
public:
    enum class Fault {
        ReadOnly,   // nothing can be created in it
        NoSpace,    // names can be made, no data written
        NoInodes,   // no name can be made for want of room
        NotAFolder, // a regular file in its place: it can be neither opened nor made (for anyone)
    };
    // path: an existing empty folder.
    UnwritableDir(const std::string& path, Fault fault);
    ~UnwritableDir();
    UnwritableDir(const UnwritableDir&) = delete;
    UnwritableDir& operator=(const UnwritableDir&) = delete;

    // Whether the folder is as asked; else why not, for a skip.
    bool ready() const { return why_.empty(); }
    const std::string& why() const { return why_; }

private:
    std::string path_;
    bool mounted_ = false;
    bool chmodded_ = false;
    bool replaced_ = false;
    std::string why_;
};

}  // namespace rartest
