// The regular files that one session has put in place, by identity (device and inode). A hard link
// or a file copy of the archive takes its source only from these, so it can neither reach what
// was on disk before the run nor give a link or a special file a second name.
#pragma once

#include <sys/stat.h>

#include <set>
#include <utility>

namespace unrar {

class WrittenFiles {
public:
    void add(const struct stat& st) { ids_.emplace(st.st_dev, st.st_ino); }
    // Whether st describes a regular file that this session wrote.
    bool holds(const struct stat& st) const {
        return S_ISREG(st.st_mode) && ids_.count({st.st_dev, st.st_ino}) != 0;
    }

private:
    std::set<std::pair<dev_t, ino_t>> ids_;
};

}  // namespace unrar
