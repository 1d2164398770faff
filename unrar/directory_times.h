// The times of the directories an extraction made, set once the session ends: every file written
// into a directory changes its modification time, and archives often list a directory before its
// files (RAR 1.5 and 2.0 always do).
#pragma once

#include <string>
#include <vector>

#include "os.h"

namespace unrar {

class DirectoryTimes {
public:
    DirectoryTimes() = default;
    // Gives the directories their times (apply()): the session has ended, nothing more is
    // written into them.
    ~DirectoryTimes();
    DirectoryTimes(const DirectoryTimes&) = delete;
    DirectoryTimes& operator=(const DirectoryTimes&) = delete;

    // The directory `dirs` + `leaf` below the open directory `base` is to get these times.
    void add(os::Fd base, const std::vector<std::string>& dirs, const std::string& leaf, const os::Time& access,
             const os::Time& modification);
    // Sets them all, in the order they came, each reached again without following links.
    void apply();

private:
    struct Pending {
        std::size_t base;  // in bases_
        std::vector<std::string> path;
        os::Time access, modification;
    };
    std::vector<os::Fd> bases_;  // our own descriptors of the directories the paths start from
    std::vector<os::FileId> baseIds_;
    std::vector<Pending> pending_;
};

}  // namespace unrar
