// Writes the two stored archives of the extraction benchmark into DIR: big.rar, one file of
// 1 GiB, and small.rar, 20,000 files of 1 to 8 KiB in 100 directories.
#include <cstdio>
#include <cstring>
#include <string>

#include "rar_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: make_stored_archives DIR\n"
    "Writes big.rar (one file of 1 GiB) and small.rar (20,000 files of 1 to 8 KiB) into DIR.\n";

std::string noise(std::size_t n, std::uint64_t seed) {
    std::string s(n, '\0');
    // Same xorshift as the RAR 5 generator; each step yields eight output bytes.
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t i = 0; i < n; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // Byte k takes bits 8k to 8k+7 of the state; the k check stops the last word at n.
        for (std::size_t k = 0; k < 8 && i + k < n; ++k) s[i + k] = static_cast<char>(x >> (8 * k));
    }
    return s;
}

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
    std::string dir = argv[1];
    rartest::ArchiveLayout big;
    big.format = rartest::Format::Rar5;
    // The whole gibibyte is built in memory before the archive is written.
    big.entries.push_back({.name = "big.bin", .data = noise(std::size_t{1} << 30, 1)});
    rartest::writeArchive(dir + "/big.rar", big);

    rartest::ArchiveLayout small;
    small.format = rartest::Format::Rar5;
    for (int i = 0; i < 20000; ++i) {
        // Sizes run from 1024 to 8191 bytes; i = 1 gives 1024 + 7919 % 7168 = 1775.
        std::size_t size = 1024 + static_cast<std::size_t>(i * 7919) % (7 * 1024);
        // i % 100 spreads the files over 100 directories, 200 files each.
        small.entries.push_back({.name = "d" + std::to_string(i % 100) + "/f" + std::to_string(i) + ".bin",
                                 .data = noise(size, static_cast<std::uint64_t>(i) + 2)});
    }
    rartest::writeArchive(dir + "/small.rar", small);
    return 0;
}
