// What one session has made on disk, by identity (device and inode). A hard link or a file copy
// of the archive takes its source only from the regular files it wrote, so it can neither reach
// what was on disk before the run nor give a link or a special file a second name.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "os.h"

namespace unrar {

class FileIds {
public:
    void add(const os::FileId& id) { ids_.emplace(id.device, id.number); }
    bool contains(const os::FileId& id) const { return ids_.count({id.device, id.number}) != 0; }

private:
    std::set<std::pair<std::uint64_t, std::uint64_t>> ids_;
};

class WrittenFiles {
public:
    void add(const os::FileId& id) { ids_.add(id); }
    // Whether id is a regular file that this session wrote.
    bool holds(const os::FileId& id) const { return id.regular && ids_.contains(id); }

private:
    FileIds ids_;
};

}  // namespace unrar
