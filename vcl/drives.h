// The drive table: drive letters over directories of this system (C: is "/"; D:, E: ... the mount
// points of real file systems under /media, /mnt and /run/media, sorted), and the directory that
// each drive remembers as its current one. Tests inject their own table.
#pragma once

#include <string>
#include <vector>

namespace vcl {

struct TDrive {
    char Letter;       // upper case: 'C', 'D' ...
    std::string Root;  // native directory, no trailing "/" except for "/"
};

// The drives, C: first. The default table is read from the system on first use.
const std::vector<TDrive>& Drives();
// Replaces the table: roots[0] becomes C:, roots[1] D: ...; forgets every remembered directory.
void SetDriveRoots(const std::vector<std::string>& roots);
// Back to the system's table.
void ResetDrives();

// The drive's root, or "" when the letter (either case) names no drive.
std::string DriveRoot(char letter);
// The drive that holds a native absolute path: the one with the longest root that contains it.
char DriveOf(const std::string& nativePath);
// The drive's current directory: the process current directory for the current drive, else the one
// last remembered for it, else its root. "" for an unknown drive.
std::string DriveCurrentDir(char letter);
// Remembers a native absolute directory as its drive's current one.
void RememberDriveDir(const std::string& nativeDir);

}  // namespace vcl
