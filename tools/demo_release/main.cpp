// demo_release RELEASE_DIR [EXPECTED_DIR]: writes a demo release into RELEASE_DIR (the volume set
// zandri.rar, zandri.r00 ..., file_id.diz, zandri.nfo); with EXPECTED_DIR also the archive's files
// and folders as plain files there, for comparing an extracted tree against.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "nfo_art.h"
#include "rar_writer.h"
#include "release_content.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: demo_release RELEASE_DIR [EXPECTED_DIR]\n"
    "Writes a demo release into RELEASE_DIR: the volumes zandri.rar, zandri.r00 ..., file_id.diz and\n"
    "zandri.nfo; with EXPECTED_DIR also the archive's files as plain files there.\n";

// Small volumes, so that one installation crosses volumes and even splits files between them.
constexpr std::size_t kVolumeSize = 16 * 1024;

void writeFile(const fs::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeExpectedTree(const fs::path& dir, const std::vector<rartest::EntryLayout>& entries) {
    fs::create_directories(dir);
    for (const rartest::EntryLayout& e : entries) {
        const fs::path path = dir / e.name;
        if (e.directory) {
            fs::create_directories(path);
            continue;
        }
        writeFile(path, e.data);
        ::chmod(path.c_str(), e.attributes & 0777);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 2 || argc > 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        const fs::path release = argv[1];
        fs::create_directories(release);
        const auto entries = demo::archiveEntries();

        rartest::ArchiveLayout layout;
        layout.format = rartest::Format::Rar4;
        layout.entries = entries;
        // RAR 4 archives store Windows separators, whatever system made them.
        for (rartest::EntryLayout& e : layout.entries) std::replace(e.name.begin(), e.name.end(), '/', '\\');
        layout.volumeSize = kVolumeSize;
        // name.rar, name.r00 ...: only the first volume matches "*.rar", which INSTALL takes.
        layout.oldNaming = true;
        for (const std::string& volume : rartest::writeArchive((release / "zandri.rar").string(), layout))
            std::printf("%s\n", volume.c_str());

        writeFile(release / "file_id.diz", demo::fileIdDiz());
        writeFile(release / "zandri.nfo", demo::nfoText());
        if (argc == 3) writeExpectedTree(argv[2], entries);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo_release: %s\n", e.what());
        return 1;
    }
}
