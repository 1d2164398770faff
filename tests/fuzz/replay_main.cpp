// Runs a fuzz harness over saved inputs outside libFuzzer: every file named, and every file below
// every folder named. Paths that do not exist are passed over, so optional seed folders may be
// given. Exits non-zero only through the harness's own abort or a sanitizer's report.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

// %s: the program's name.
constexpr const char* kUsage =
    "usage: %s PATH...\n"
    "Runs the fuzz harness over every file named and every file below every folder named.\n";

void replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf(kUsage, fs::path(argv[0]).filename().c_str());
        return 0;
    }
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (fs::is_regular_file(argv[i], ec)) {
            replay(argv[i]);
            ++count;
        } else if (fs::is_directory(argv[i], ec)) {
            std::vector<fs::path> files;
            for (const auto& e : fs::recursive_directory_iterator(argv[i]))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const fs::path& f : files) replay(f);
            count += static_cast<int>(files.size());
        } else {
            std::printf("not there, passed over: %s\n", argv[i]);
        }
    }
    std::printf("%d inputs replayed\n", count);
    return 0;
}
