// Writes the archives of the per-entry benchmark into DIR: tiny4.rar and tiny5.rar, the same
// 100,000 stored entries of 16 to 79 bytes in 100 directories, in the RAR 4 and RAR 5 formats.
#include <cstdio>
#include <cstring>
#include <string>

#include "rar_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: make_tiny_archives DIR\n"
    "Writes tiny4.rar and tiny5.rar into DIR: the same 100,000 tiny stored entries in RAR 4 and RAR 5.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string dir = argv[1];
    for (rartest::Format format : {rartest::Format::Rar4, rartest::Format::Rar5}) {
        rartest::ArchiveLayout layout;
        layout.format = format;
        for (int i = 0; i < 100000; ++i) {
            std::string data(16 + i % 64, static_cast<char>('a' + i % 26));
            layout.entries.push_back(
                {.name = "d" + std::to_string(i / 1000) + "/f" + std::to_string(i) + ".txt",
                 .data = std::move(data)});
        }
        rartest::writeArchive(dir + (format == rartest::Format::Rar4 ? "/tiny4.rar" : "/tiny5.rar"), layout);
    }
    return 0;
}
