// The library's calls to the operating system, every one of them: files and directories named
// relative to an open directory without following links, reads and writes, file identities,
// times and permissions, paths, local time, memory, shared libraries and the OEM code page.
// os_posix.cpp holds them for POSIX; a port writes one file beside it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace unrar::os {

// An open file or directory; kNone when there is none.
using Fd = int;
inline constexpr Fd kNone = -1;

// How the last call here failed, where the caller's logic depends on it: the name is taken or
// missing; the file system is read-only, may not be written by this process, or is full.
enum class Error {
    Other,
    Exists,
    Missing,
    Link,       // a symbolic link where links are not followed
    NotFolder,  // a name on the way is not a directory
    ReadOnly,
    Denied,
    NoSpace,
};
Error lastError();
// What a system error number (lastSystemError()) means in those terms.
Error errorOf(int code);
// The system's own number for it (kept in a Status for callers that tell faults apart), and
// its words for people.
int lastSystemError();
std::string systemErrorText(int code);

// What makes a file the same file, its device and number, and what the rules of shared folders
// look at.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t number = 0;
    bool regular = false;  // a regular file (not a link, directory or device)
    bool link = false;     // a symbolic link
    std::uint64_t owner = 0;
    // A sticky directory that users other than its owner may write, such as /tmp: anyone can
    // put a name there first, and only each name's owner can remove it.
    bool sharedSticky = false;
    bool operator==(const FileId& o) const { return device == o.device && number == o.number; }
};
// The user this process acts as, the owner of what it makes.
std::uint64_t userId();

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

// Paths the caller gives (a destination, an exact file name), in the system's own syntax.
bool isAbsolutePath(const std::string& path);
// The directory part of a path ("." for a bare name) and its last name ("" when it ends in a
// separator).
void splitPath(const std::string& path, std::string& dir, std::string& leaf);

// Directories. By path the caller's own (links followed); below an open directory never a link.
Fd openDirectory(const std::string& path);
// Every missing level of the path.
bool makeDirectoryPath(const std::string& path);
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
// Permission bits (0777 at most); false when the system refuses them.
bool setPermissions(Fd fd, unsigned mode);
// The process's file mode creation mask, read without changing it where the system allows.
unsigned readUmask();
unsigned long processId();

// Memory for a large buffer that is read all over, such as a dictionary: in huge pages where the
// system has them, so that reads far apart do not each miss the TLB. Not zeroed; null when there
// is none. Given back by freeLarge.
void* allocateLarge(std::size_t n);
void freeLarge(void* p);

// Clears secret bytes with a write the compiler may not leave out.
void wipe(void* data, std::size_t size);

// Where the last separator of a path lies ('/' here); npos when it has none.
std::size_t lastSeparator(std::string_view path);

// The local time (with daylight saving as it was then) of seconds since 1970, UTC; false when the
// system cannot tell.
bool localTime(std::int64_t seconds, std::tm& out);

// Names kept in code page 437, the OEM code page of DOS, as UTF-8; a byte without a character
// becomes U+FFFD.
std::string cp437ToUtf8(std::string_view text);

// The file name of a shared library of the system by its base name and version ("crypto", "3").
std::string sharedLibraryName(const std::string& base, const std::string& version);
// Loads a shared library for the rest of the process; null, with the reason in `error`, when it
// cannot be loaded.
void* loadLibrary(const std::string& name, std::string& error);
// One of its functions; null when it lacks it.
void* librarySymbol(void* library, const char* name);
void unloadLibrary(void* library);

// A file or link being made, for the signals that end the program (SIGHUP, SIGINT, SIGQUIT,
// SIGTERM, SIGXFSZ):
// once the program has called removeUnfinishedOnSignals(), such a signal removes the name
// before it ends the program, from the moment it is made until release(). No signal can fall
// between the making and the recording. Names of 256 bytes and more, which no common file
// system takes, and more than 32 files made at once in one process go unrecorded.
class UnfinishedFile {
public:
    UnfinishedFile() = default;
    ~UnfinishedFile() { release(); }
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;

    // make() makes `name` in `dir` and says whether it did; false also when a signal is ending
    // the program.
    template <class Make>
    bool make(Fd dir, const std::string& name, Make&& make) {
        if (!begin(dir, name)) return false;
        bool made = make();
        end(made);
        return made;
    }
    // The name is in place or removed: a signal leaves it alone from now on.
    void release();

private:
    bool begin(Fd dir, const std::string& name);
    void end(bool made);

    int slot_ = -1;
};

// SIGHUP, SIGINT, SIGQUIT, SIGTERM and SIGXFSZ, where their action is still the default one,
// first remove every
// UnfinishedFile of the process, then end it as they would have. Once per process is enough.
void removeUnfinishedOnSignals();

}  // namespace unrar::os
