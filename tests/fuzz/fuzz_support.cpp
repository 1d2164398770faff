/*
 * Holds the helpers the fuzz harnesses share. sandbox() creates a per-process temporary directory
 * on first use, and writeInput puts each input there as in.rar. walkTree visits a tree through
 * directory descriptors, and removeTree builds on it to clear trees with any permissions.
 * capOutput and resetOutputCap share a running byte count, which must be reset before each run
 * that passes capOutput. fail prints a reason and aborts.
 */
#include "fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// 4 << 20 is 4194304 bytes.
constexpr std::uint64_t kOutputCap = 4 << 20;
// Bytes counted over every capOutput call since the last resetOutputCap.
std::uint64_t produced = 0;
// Volatile, so the XOR of each block is really stored and the reads of the bytes cannot be
// dropped.
volatile unsigned char sink = 0;

void removeSandbox() { removeTree(sandbox()); }

}  // namespace

const std::string& sandbox() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* dir = [] {
        auto* path = new std::string((fs::temp_directory_path() / "rar-fuzz-XXXXXX").string());
        // mkdtemp replaces the XXXXXX in the string's own buffer with the chosen name.
        if (!mkdtemp(path->data())) throw std::runtime_error("mkdtemp");
        std::atexit(removeSandbox);
        return path;
    }();
    return *dir;
}

std::string writeInput(const std::uint8_t* data, std::size_t size) {
    std::string path = sandbox() + "/in.rar";
    // trunc keeps a shorter input from leaving the tail of the previous one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The stream state also catches a failed open, since a write to an unopened stream fails.
    if (!out) fail("cannot write " + path);
    return path;
}

void walkTree(const std::string& root, const TreeVisit& visit, const TreeLeave& leave) {
    // One Level per directory on the current path; its names are listed on entry, and next indexes
    // the first not yet visited.
    struct Level {
        std::string name;  // in its parent
        std::string rel;
        std::vector<std::string> names;
        std::size_t next = 0;
    };
    auto namesIn = [](int fd) {
        std::vector<std::string> names;
        // The descriptor is duplicated because closedir closes the one it was given, and the walk
        // keeps fd. A failed dup or fdopendir gives an empty list.
        if (DIR* d = fdopendir(dup(fd))) {
            while (const dirent* e = readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    };
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    std::vector<Level> levels;
    levels.push_back(Level{"", "", namesIn(fd)});
    while (!levels.empty()) {
        Level& top = levels.back();
        if (top.next == top.names.size()) {
            std::string name = top.name;
            levels.pop_back();
            if (levels.empty()) break;
            // Up by "..": nothing moves the tree while it is walked.
            int up = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(fd);
            fd = up;
            // leave receives the parent's descriptor and the finished child's name, so it can
            // remove the child with unlinkat.
            if (leave) leave(fd, name);
            continue;
        }
        std::string name = top.names[top.next++];
        std::string rel = top.rel.empty() ? name : top.rel + "/" + name;
        struct stat st {};
        // A name that vanished since the listing is passed over.
        if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // visit runs before descending, which lets removeTree add search permission before the
        // folder is opened.
        visit(fd, name, rel, st);
        if (!S_ISDIR(st.st_mode)) continue;
        // O_NOFOLLOW fails on a link that took the directory's place. An unopenable folder is
        // skipped and gets no leave call.
        int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) continue;
        close(fd);
        fd = child;
        levels.push_back(Level{name, rel, namesIn(fd)});
    }
    close(fd);
}

void removeTree(const std::string& path) {
    walkTree(
        path,
        [](int dir, const std::string& name, const std::string&, const struct stat& st) {
            // Folders restored without write or search permission must still be emptied.
            if (S_ISDIR(st.st_mode)) fchmodat(dir, name.c_str(), (st.st_mode & 07777) | S_IRWXU, 0);
            else unlinkat(dir, name.c_str(), 0);
        },
        [](int dir, const std::string& name) { unlinkat(dir, name.c_str(), AT_REMOVEDIR); });
    std::error_code ec;
    // The walk never removes the root itself; remove_all takes it and anything left, and with an
    // error code it never throws, even on a missing path.
    fs::remove_all(path, ec);
}

int capOutput(unsigned char* addr, int size) {
    unsigned char x = 0;
    for (int i = 0; i < size; ++i) x ^= addr[i];
    sink = x;
    produced += static_cast<std::uint64_t>(size);
    // With the cap at 4194304, a total of exactly 4194304 still returns 1; one more byte returns
    // -1 and cancels.
    return produced > kOutputCap ? -1 : 1;
}

void resetOutputCap() { produced = 0; }

void fail(const std::string& why) {
    // Flushed so the reason is out before abort, which does not flush streams.
    std::fprintf(stderr, "\n*** %s\n", why.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
