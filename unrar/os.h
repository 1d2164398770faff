// The library's calls to the operating system, every one of them: files and directories named
// relative to an open directory without following links, reads and writes, file identities,
// times and permissions. os_posix.cpp holds them for POSIX; a port writes one file beside it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace unrar::os {

// An open file or directory; kNone when there is none.
using Fd = int;
inline constexpr Fd kNone = -1;

// How the last call here failed, where the caller's logic depends on it: the name is taken or
// missing; the file system is read-only, may not be written by this process, or is full.
enum class Error { Other, Exists, Missing, ReadOnly, Denied, NoSpace };
Error lastError();
// The system's words for how the last call here failed ("No such file or directory").
std::string lastErrorText();

// What makes a file the same file: its device and number.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t number = 0;
    bool regular = false;  // a regular file (not a link, directory or device)
    bool operator==(const FileId& o) const { return device == o.device && number == o.number; }
};

struct Time {
    bool present = false;  // false: left as it is
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
};

// Reading volumes: a regular file, with its size.
Fd openForReading(const std::string& path, std::uint64_t& size);
// Bytes read at pos: fewer only at the end of the file or on an error.
std::size_t readAt(Fd fd, std::uint64_t pos, void* dst, std::size_t n);
// Bytes read from where the file stands; 0 at its end, -1 on an error.
long read(Fd fd, void* dst, std::size_t n);
// The whole buffer, short writes continued.
bool writeAll(Fd fd, const void* data, std::size_t n);
// n bytes of `from` at `offset` appended where `to` stands, copied by the system without passing
// through this process where it can; the bytes copied: fewer when `from` ends early, a write
// fails or `stop` is set.
std::uint64_t copyRange(Fd from, std::uint64_t offset, Fd to, std::uint64_t n, const std::atomic<bool>& stop);
// False when closing reports an error (a delayed write failed).
bool close(Fd fd);
Fd duplicate(Fd fd);
bool exists(const std::string& path);
// The path as the current directory sees it now, so that it keeps naming the same file when the
// directory changes: itself when absolute, else joined to the current directory (itself when that
// cannot be read).
std::string absolutePath(const std::string& path);

// Directories. By path the caller's own (links followed); below an open directory never a link.
Fd openDirectory(const std::string& path);
bool makeDirectory(const std::string& path);
Fd openDirectoryAt(Fd dir, const std::string& name);
bool makeDirectoryAt(Fd dir, const std::string& name);
// Whether this process may make new names in the open directory.
bool mayCreateIn(Fd dir);

// Names below an open directory.
// A new file for writing, with these permission bits (less the umask).
Fd createFileAt(Fd dir, const std::string& name, unsigned mode);
// An existing file, for reading.
Fd openFileAt(Fd dir, const std::string& name);
bool symlinkAt(const std::string& target, Fd dir, const std::string& name);
bool hardLinkAt(Fd fromDir, const std::string& from, Fd dir, const std::string& name);
bool renameAt(Fd dir, const std::string& from, const std::string& to);
bool removeAt(Fd dir, const std::string& name);
// The identity of what the name holds (a link itself, not what it points to).
bool identityAt(Fd dir, const std::string& name, FileId& id);
bool identity(Fd fd, FileId& id);
// The identity of what the path names, links followed.
bool identityOf(const std::string& path, FileId& id);
// The modification time of what the name holds (a link itself); false when nothing is there.
bool modificationTimeAt(Fd dir, const std::string& name, Time& time);

// Access and modification times.
void setTimes(Fd fd, const Time& access, const Time& modification);
// Permission bits (0777 at most).
void setPermissions(Fd fd, unsigned mode);
// The process's file mode creation mask, read without changing it where the system allows.
unsigned readUmask();
unsigned long processId();

}  // namespace unrar::os
