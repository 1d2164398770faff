// The directories that extracted entries go to: the destination itself and the levels of the
// last directory below it, kept open from one entry to the next so that the next entry in the
// same directory, or in a sibling or a parent of it, opens at most what differs. A path of any
// depth keeps at most its first kFirstHeld and its last kLastHeld levels open; a level between
// them is opened again, when an entry needs it, from the nearest held level above it, by name and
// never through a link, as the first walk was.
//
// Inside a sticky directory that others may write, such as /tmp, anyone can take a name first: an
// existing name there is used only when it is the user's. The directories this session makes are
// remembered, so that a directory entry sets the mode and times of those alone.
#pragma once

#include <string>
#include <vector>

#include "os.h"
#include "status.h"
#include "written_files.h"

namespace unrar {

class OutputDirs {
public:
    static constexpr std::size_t kFirstHeld = 16;
    static constexpr std::size_t kLastHeld = 16;

    OutputDirs() = default;
    ~OutputDirs();
    OutputDirs(const OutputDirs&) = delete;
    OutputDirs& operator=(const OutputDirs&) = delete;

    // The destination directory (null: the current one), made when missing. The descriptor
    // stays owned by this object. Fault::None or Fault::Create.
    Status root(const char* destPath, int& fd);
    // The directory `dirs` below the root, each level made when missing and never followed when
    // it is a link; owned by this object until the next call. Fault::None or Fault::Create.
    Status below(const std::vector<std::string>& dirs, int& fd);
    // Whether the directory that below() gave last is sticky and writable by others.
    bool lastIsShared();
    // The same walk from `from` through existing levels, without keeping it: the caller closes
    // the result.
    static int openChain(int from, const std::vector<std::string>& dirs);

    void noteMade(const os::FileId& dir) { made_.add(dir); }
    // Whether this session made the directory.
    bool made(const os::FileId& dir) const { return made_.contains(dir); }

private:
    struct Level {
        std::string name;
        int fd = -1;      // -1: not held
        int shared = -1;  // sticky and writable by others: 1, not: 0, not yet known: -1
    };

    static bool held(std::size_t level, std::size_t depth) {
        return level < kFirstHeld || level + kLastHeld >= depth;
    }
    static bool isShared(int fd, int& known);
    // Opens `level` in `from`, made when missing.
    Status openLevel(int from, int& fromShared, Level& level);
    void closeLevel(std::size_t level);
    // Forgets the levels from `depth` down.
    void keepLevels(std::size_t depth);

    std::string rootPath_;
    int rootFd_ = -1;
    int rootShared_ = -1;
    os::FileId rootId_;
    std::vector<Level> levels_;  // the last directory's levels below the root
    std::size_t lastDepth_ = 0;  // of the directory below() gave last
    FileIds made_;
};

// An existing name in a sticky directory that others may write is used only when the user owns
// it: another user may have made it first, to receive what is extracted or to swap it later.
Status ownedBeforeUse(const os::FileId& existing, const std::string& name);

}  // namespace unrar
