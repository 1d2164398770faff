// write_big_release DIR: a release in DIR whose archive big.rar holds one entry "big" of 8 GiB
// packed into kilobytes, with its description and info file: an install that is still writing
// its entry when a test acts on it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "rar5_long_run.h"
#include "rar_writer.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs("usage: write_big_release DIR\n"
                   "Writes big.rar (one entry \"big\" of 8 GiB), file_id.diz and zandri.nfo into DIR.\n",
                   argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    const std::string dir = argv[1];
    constexpr std::uint64_t kSize = 8ull << 30;
    std::filesystem::create_directories(dir);
    std::vector<std::uint8_t> packed = rar5test::longRun('z', kSize);
    rartest::ArchiveLayout layout;
    layout.format = rartest::Format::Rar5;
    layout.entries = {{.name = "big", .data = std::string(packed.begin(), packed.end()), .declaredSize = kSize, .method = 0x31}};
    rartest::writeArchive(dir + "/big.rar", layout);
    std::ofstream(dir + "/file_id.diz") << "A release with one large file\n";
    std::ofstream(dir + "/zandri.nfo") << "One large file, for interrupted installs.\n";
    return 0;
}
