// The process current directory and names of files. Paths given in the Windows form ("c:\tmp",
// "d:", "\x") are taken as input and translated through the drive table; what the layer gives back
// is native ("/tmp/x").
#pragma once

#include <string>

namespace vcl {

// The current directory as the program sees it: a full native path, with a trailing "/" only when
// it is a drive's root.
std::string GetCurrentDir();
// Changes the current directory; a bare drive ("d:") goes to that drive's current directory (its
// root when it has none). Failures raise EInOutError: the system's code, kDriveNotReady for a drive
// whose root cannot be entered, kInvalidDrive for a letter that names no drive.
void ChDir(const std::string& dir);
// As ChDir, answering false instead of raising.
bool SetCurrentDir(const std::string& dir);
// Creates one directory level; false on any failure.
bool CreateDir(const std::string& dir);

// A name in either form as a native path: a drive letter becomes that drive's directory (a drive
// relative "d:x" its current directory), a leading "\" the current drive's root, "\" becomes "/".
std::string NativePath(const std::string& name);
// dir joined with part; leading "/" of part are dropped, an empty part gives dir.
std::string JoinPath(const std::string& dir, std::string part);
// The native path to open for a name: a relative name that does not exist exactly is looked up
// case-blind, directory by directory (an exact match first).
std::string ResolvePath(const std::string& name);

}  // namespace vcl
