#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kOutputCap = 4 << 20;
std::uint64_t produced = 0;
volatile unsigned char sink = 0;

void removeSandbox() { removeTree(sandbox()); }

}  // namespace

const std::string& sandbox() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* dir = [] {
        auto* path = new std::string((fs::temp_directory_path() / "rar-fuzz-XXXXXX").string());
        if (!mkdtemp(path->data())) throw std::runtime_error("mkdtemp");
        std::atexit(removeSandbox);
        return path;
    }();
    return *dir;
}

std::string writeInput(const std::uint8_t* data, std::size_t size) {
    std::string path = sandbox() + "/in.rar";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) fail("cannot write " + path);
    return path;
}

void removeTree(const std::string& path) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_directory() && !it->is_symlink())
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

int capOutput(unsigned char* addr, int size) {
    unsigned char x = 0;
    for (int i = 0; i < size; ++i) x ^= addr[i];
    sink = x;
    produced += static_cast<std::uint64_t>(size);
    return produced > kOutputCap ? -1 : 1;
}

void resetOutputCap() { produced = 0; }

void fail(const std::string& why) {
    std::fprintf(stderr, "\n*** %s\n", why.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
