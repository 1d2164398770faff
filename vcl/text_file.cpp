/*
 * Opens files through ResolvePath and reads them with POSIX calls, turning each failing open, read
 * or close into RaiseInOutError with errno. InputFile owns the descriptor. ReadFirstLine and
 * ReadFileBytes read in 64 KiB chunks and call Close explicitly, so a failing close is reported.
 * The destructor only closes a descriptor left open by an exception.
 */
#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "current_dir.h"
#include "exceptions.h"

namespace vcl {

namespace {

// An open file, closed at the end of its scope; Close reports a failing close.
class InputFile {
public:
    explicit InputFile(const std::string& fileName)
        : fd_(open(ResolvePath(fileName).c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0) RaiseInOutError(errno);
    }
    ~InputFile() {
        if (fd_ >= 0) close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to size bytes; 0 at the end of the file.
    std::size_t Read(char* buffer, std::size_t size) {
        ssize_t n;
        // A read interrupted by a signal is retried rather than reported.
        do n = read(fd_, buffer, size);
        while (n < 0 && errno == EINTR);
        if (n < 0) RaiseInOutError(errno);
        return static_cast<std::size_t>(n);
    }

    void Close() {
        const int fd = fd_;
        // The descriptor is given up before closing, so the destructor never closes it a second
        // time, even when close fails and raises.
        fd_ = -1;
        // An interrupted close counts as done and is not reported.
        if (close(fd) != 0 && errno != EINTR) RaiseInOutError(errno);
    }

private:
    int fd_;
};

constexpr std::size_t chunk = 64 * 1024;

}  // namespace

std::string ReadFirstLine(const std::string& fileName) {
    InputFile file(fileName);
    std::string line;
    char buffer[chunk];
    for (;;) {
        const std::size_t n = file.Read(buffer, sizeof buffer);
        if (n == 0) break;
        const char* end = static_cast<const char*>(std::memchr(buffer, '\r', n));
        const char* eof = static_cast<const char*>(std::memchr(buffer, '\x1A', n));
        // Whichever of CR and Ctrl-Z comes first ends the line; with neither, the whole chunk is
        // kept and reading goes on.
        if (eof && (!end || eof < end)) end = eof;
        line.append(buffer, end ? static_cast<std::size_t>(end - buffer) : n);
        if (end) break;
    }
    file.Close();
    return line;
}

std::string ReadFileBytes(const std::string& fileName) {
    InputFile file(fileName);
    std::string bytes;
    for (;;) {
        const std::size_t old = bytes.size();
        bytes.resize(old + chunk);
        const std::size_t n = file.Read(bytes.data() + old, chunk);
        // The string grows by a chunk before each read and shrinks back to the bytes actually
        // read, so an empty file gives an empty string.
        bytes.resize(old + n);
        if (n == 0) break;
    }
    file.Close();
    return bytes;
}

bool FileExists(const std::string& fileName) {
    struct stat st {};
    return stat(ResolvePath(fileName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace vcl
