#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "os.h"

namespace unrar::os {

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

FileId idOf(const struct stat& st) {
    return FileId{.device = static_cast<std::uint64_t>(st.st_dev),
                  .number = static_cast<std::uint64_t>(st.st_ino),
                  .regular = S_ISREG(st.st_mode),
                  .link = S_ISLNK(st.st_mode),
                  .owner = static_cast<std::uint64_t>(st.st_uid),
                  .sharedSticky = S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH)};
}

// strerror_r comes in two shapes: the GNU one returns the text, the XSI one fills the buffer.
[[maybe_unused]] const char* errorWords(const char* text, const char*) { return text; }
[[maybe_unused]] const char* errorWords(int failed, const char* buffer) { return failed ? "" : buffer; }

timespec toTimespec(const Time& t) {
    timespec ts{};
    if (!t.present) {
        ts.tv_nsec = UTIME_OMIT;
        return ts;
    }
    ts.tv_sec = static_cast<time_t>(t.seconds);
    ts.tv_nsec = static_cast<long>(t.nanoseconds);
    return ts;
}

}  // namespace

Error lastError() { return errorOf(errno); }

Error errorOf(int code) {
    switch (code) {
        case EEXIST: return Error::Exists;
        case ENOENT: return Error::Missing;
        case ELOOP: return Error::Link;
        case ENOTDIR: return Error::NotFolder;
        case EROFS: return Error::ReadOnly;
        case EACCES:
        case EPERM: return Error::Denied;
        case ENOSPC:
        case EDQUOT: return Error::NoSpace;
        default: return Error::Other;
    }
}

int lastSystemError() { return errno; }

std::string systemErrorText(int code) {
    char buffer[128] = "";
    std::string text = errorWords(strerror_r(code, buffer, sizeof buffer), buffer);
    return text.empty() ? "system error " + std::to_string(code) : text;
}

std::uint64_t userId() { return static_cast<std::uint64_t>(::geteuid()); }

Fd openForReading(const std::string& path, std::uint64_t& size) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return kNone;
    struct stat st {};
    const bool statted = fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        // A folder says what it is; a pipe or a device what a positioned read of it would say.
        const int error = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : ESPIPE;
        ::close(fd);
        errno = error;
        return kNone;
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

std::size_t readAt(Fd fd, std::uint64_t pos, void* dst, std::size_t n) {
    std::size_t done = 0;
    auto* out = static_cast<char*>(dst);
    while (done < n && fd >= 0) {
        ssize_t r = ::pread(fd, out + done, n - done, static_cast<off_t>(pos + done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

long read(Fd fd, void* dst, std::size_t n) {
    for (;;) {
        ssize_t r = ::read(fd, dst, n);
        if (r < 0 && errno == EINTR) continue;
        return static_cast<long>(r);
    }
}

bool writeAll(Fd fd, const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::uint64_t copyRange(Fd from, std::uint64_t offset, Fd to, std::uint64_t n, const std::atomic<bool>& stop) {
    // Steps short enough for a stop to be heard soon.
    constexpr std::uint64_t kStep = 8 << 20;
    constexpr std::size_t kBuffer = 256 << 10;
    // copy_file_range may refuse a pair of file systems and sendfile a kind of file: each refusal
    // falls back to the next way for the rest.
    enum class Way { CopyRange, SendFile, ReadWrite } way = Way::CopyRange;
    std::unique_ptr<char[]> buffer;
    std::uint64_t done = 0;
    while (done < n && !stop.load(std::memory_order_relaxed)) {
        std::size_t step = static_cast<std::size_t>(std::min(n - done, kStep));
        off_t pos = static_cast<off_t>(offset + done);
        ssize_t r;
        if (way == Way::CopyRange) {
            r = ::copy_file_range(from, &pos, to, nullptr, step, 0);
            if (r < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                          errno == ETXTBSY)) {
                way = Way::SendFile;
                continue;
            }
        } else if (way == Way::SendFile) {
            r = ::sendfile(to, from, &pos, step);
            if (r < 0 && (errno == EINVAL || errno == ENOSYS)) {
                way = Way::ReadWrite;
                continue;
            }
        } else {
            if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(kBuffer);
            r = ::pread(from, buffer.get(), std::min(step, kBuffer), pos);
            if (r > 0 && !writeAll(to, buffer.get(), static_cast<std::size_t>(r))) break;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<std::uint64_t>(r);
    }
    return done;
}

bool close(Fd fd) { return ::close(fd) == 0; }

Fd duplicate(Fd fd) { return ::dup(fd); }

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string absolutePath(const std::string& path) {
    if (path.empty() || isAbsolutePath(path)) return path;
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    if (!cwd || cwd.get()[0] != '/') return path;
    std::string dir = cwd.get();
    std::string_view rest = path;
    while (rest.starts_with("./")) rest.remove_prefix(2);
    if (dir.back() != '/') dir += '/';
    return dir + std::string(rest);
}

bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

void splitPath(const std::string& path, std::string& dir, std::string& leaf) {
    std::size_t slash = lastSeparator(path);
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    leaf = slash == std::string::npos ? path : path.substr(slash + 1);
}

Fd openDirectory(const std::string& path) { return ::open(path.c_str(), kDirFlags); }

bool makeDirectoryPath(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string prefix = slash == std::string::npos ? path : path.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

Fd openDirectoryAt(Fd dir, const std::string& name) { return ::openat(dir, name.c_str(), kDirFlags | O_NOFOLLOW); }

bool makeDirectoryAt(Fd dir, const std::string& name) { return ::mkdirat(dir, name.c_str(), 0777) == 0; }

bool mayCreateIn(Fd dir) { return ::faccessat(dir, ".", W_OK | X_OK, AT_EACCESS) == 0; }

Fd createFileAt(Fd dir, const std::string& name, unsigned mode) {
    return ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode & 0777));
}

Fd openFileAt(Fd dir, const std::string& name) {
    // Non-blocking: a FIFO put under the name must not hang the open.
    return ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool symlinkAt(const std::string& target, Fd dir, const std::string& name) {
    return ::symlinkat(target.c_str(), dir, name.c_str()) == 0;
}

bool hardLinkAt(Fd fromDir, const std::string& from, Fd dir, const std::string& name) {
    return ::linkat(fromDir, from.c_str(), dir, name.c_str(), 0) == 0;
}

bool renameAt(Fd dir, const std::string& from, const std::string& to) {
    return ::renameat(dir, from.c_str(), dir, to.c_str()) == 0;
}

bool removeAt(Fd dir, const std::string& name) { return ::unlinkat(dir, name.c_str(), 0) == 0; }

bool identityAt(Fd dir, const std::string& name, FileId& id) {
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    id = idOf(st);
    return true;
}

bool identity(Fd fd, FileId& id) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    id = idOf(st);
    return true;
}

bool identityOf(const std::string& path, FileId& id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    id = idOf(st);
    return true;
}

bool modificationTimeAt(Fd dir, const std::string& name, Time& time) {
    struct stat st {};
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    time = Time{true, static_cast<std::int64_t>(st.st_mtim.tv_sec), static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
    return true;
}

void setTimes(Fd fd, const Time& access, const Time& modification) {
    const timespec times[2] = {toTimespec(access), toTimespec(modification)};
    ::futimens(fd, times);
}

bool setPermissions(Fd fd, unsigned mode) { return ::fchmod(fd, static_cast<mode_t>(mode & 0777)) == 0; }

unsigned readUmask() {
    // Linux 4.7 and later show the mask in /proc/self/status without touching it; setting it to
    // read it would race with other threads that create files.
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned value = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::strncmp(line, "Umask:", 6) == 0 && std::sscanf(line + 6, "%o", &value) == 1;
        std::fclose(f);
        if (found) return value & 0777;
    }
    mode_t old = ::umask(022);
    ::umask(old);
    return old & 0777;
}

unsigned long processId() { return static_cast<unsigned long>(::getpid()); }

void* allocateLarge(std::size_t n) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    if (n < 2 * kHugePage) return std::malloc(n);
    std::size_t rounded = (n + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
    if (p) ::madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return p;
}

void freeLarge(void* p) { std::free(p); }

void wipe(void* data, std::size_t size) { ::explicit_bzero(data, size); }

std::size_t lastSeparator(std::string_view path) { return path.rfind('/'); }

bool localTime(std::int64_t seconds, std::tm& out) {
    const auto s = static_cast<std::time_t>(seconds);
    return ::localtime_r(&s, &out) != nullptr;
}

std::string cp437ToUtf8(std::string_view in) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    iconv_t cd = ::iconv_open("UTF-8", "CP437");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::string out;
        for (char c : in) out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : kReplacement;
        return out;
    }
    std::string out(in.size() * 3 + 4, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    while (srcLeft > 0) {
        if (::iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
            if (dstLeft < 3) break;
            // A byte the table lacks: the replacement character, and on.
            std::memcpy(dst, kReplacement, 3);
            dst += 3;
            dstLeft -= 3;
            ++src;
            --srcLeft;
        }
    }
    ::iconv_close(cd);
    out.resize(out.size() - dstLeft);
    return out;
}

std::string sharedLibraryName(const std::string& base, const std::string& version) {
    return "lib" + base + ".so." + version;
}

void* loadLibrary(const std::string& name, std::string& error) {
    void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        error = why ? why : "unknown reason";
    }
    return library;
}

void* librarySymbol(void* library, const char* name) { return ::dlsym(library, name); }

void unloadLibrary(void* library) { ::dlclose(library); }

}  // namespace unrar::os
