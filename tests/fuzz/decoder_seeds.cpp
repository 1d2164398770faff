// Makes seeds for the decoder harness out of archives: the packed data of every plain, unsplit,
// compressed entry on its own, and, in a solid archive, after the entry before it.
//   decoder_seeds OUTDIR PATH...   (archives, or folders searched for them)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "archive_block.h"
#include "decoder.h"
#include "decoder_input.h"
#include "volume_set.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: decoder_seeds OUTDIR PATH...\n"
    "Writes seeds for the decoder harness into OUTDIR, cut out of the archives named or found below\n"
    "the folders named.\n";

// Entries with more than 1 MiB of packed data are left out; like any other skipped entry, they
// break the solid chain.
constexpr std::uint64_t kMaxPacked = 1 << 20;
// This is the largest value a 24-bit field of the head can hold. Bigger sizes are clamped, so a 20
// MiB entry is recorded as 0xFFFFFF.
constexpr std::uint32_t kMaxSize = 0xFFFFFF;

int written = 0;

void writeSeed(const fs::path& dir, const std::string& bytes) {
    char name[32];
    // The name is 16 hex digits of a hash of the content, so the same seed met twice overwrites a
    // single file.
    std::snprintf(name, sizeof name, "%016zx", std::hash<std::string>{}(bytes));
    std::ofstream(dir / name, std::ios::binary) << bytes;
    ++written;
}

void seedsOf(const fs::path& archive, const fs::path& out) {
    unrar::VolumeSet volumes;
    if (!volumes.openFirst(archive.string()).ok()) return;
    // Holds the packed bytes of the previous usable entry, with beforeIn holding its parameters.
    // It is emptied whenever a file entry is skipped, so pairs form only from neighbouring
    // entries.
    std::string before;
    fuzz::DecoderInput beforeIn;
    unrar::Block b;
    // The walk ends at the end block or at the first read that fails. Blocks that are not files
    // pass without touching the chain.
    while (volumes.nextBlock(b).ok() && b.kind != unrar::BlockKind::End) {
        if (b.kind != unrar::BlockKind::File) continue;
        const unrar::Entry& e = b.entry;
        unrar::DecoderFamily decoder = unrar::decoderFamily(e.unpackVersion, e.method);
        if (e.encrypted || e.splitBefore || e.splitAfter || decoder == unrar::DecoderFamily::None ||
            b.dataSize > kMaxPacked) {
            before.clear();
            continue;
        }
        std::string packed(static_cast<std::size_t>(b.dataSize), '\0');
        // After a short read, only the bytes actually read are kept.
        packed.resize(volumes.file().read(b.dataPosition, packed.data(), packed.size()));
        fuzz::DecoderInput in;
        in.decoder = decoder;
        in.algorithmVersion = unrar::algorithmVersion(e.unpackVersion);
        in.dictionarySize = e.dictionarySize;
        in.sizeUnknown = e.unpackedSizeUnknown;
        in.firstSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(e.unpackedSize, kMaxSize));
        writeSeed(out, in.head() + packed);
        // A pair needs the same decoder on both sides. Its head keeps the first entry's parameters
        // and adds the length of the first stream, which marks where that stream ends.
        if (e.solid && !before.empty() && beforeIn.decoder == decoder) {
            fuzz::DecoderInput pair = beforeIn;
            pair.second = true;
            pair.firstPacked = static_cast<std::uint32_t>(std::min<std::size_t>(before.size(), kMaxSize));
            pair.secondSize = in.firstSize;
            writeSeed(out, pair.head() + before + packed);
        }
        before = packed;
        beforeIn = in;
    }
}

}  // namespace

// -h or --help as the first argument prints the usage and exits with 0. Fewer than two paths after
// the program name is a usage error with exit status 2.
int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    fs::path out = argv[1];
    fs::create_directories(out);
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        if (fs::is_regular_file(argv[i], ec)) {
            seedsOf(argv[i], out);
            continue;
        }
        // Any other path is searched as a folder. If it cannot be opened, ec is set and the
        // iterator starts at its end, so nothing is read from it.
        for (auto it = fs::recursive_directory_iterator(argv[i], ec); it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file()) seedsOf(it->path(), out);
    }
    std::printf("%d decoder seeds in %s\n", written, out.c_str());
    return 0;
}
