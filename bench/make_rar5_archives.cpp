// Writes the compressed RAR 5 archives of the decoding benchmarks into DIR, packed by the test-side
// compressor (greedy hash-chain LZ and Huffman, 32 MiB dictionary):
//   rar5-files.rar  4 text-like and 4 binary-like files of MIB MiB each (default 48), not solid;
//   rar5-solid.rar  the same files as one solid stream;
//   rar5-long.rar   one file of 64 MiB made mostly of long matches;
//   rar5-mixed.rar  a release as games ship: 12 files, six of 1-6 MiB of data that compress
//                   badly, six small text files.
// The data come from fixed seeds, so every run writes the same archives.
//
//   make_rar5_archives DIR [MIB]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <string>
#include <vector>

#include "rar5_encoder.h"
#include "rar_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: make_rar5_archives DIR [MIB]\n"
    "Writes rar5-files.rar, rar5-solid.rar (files of MIB MiB each, default 48), rar5-long.rar and\n"
    "rar5-mixed.rar into DIR.\n";

// Xorshift generator whose output depends only on the seed, so the same seeds give the same
// archives every run. The seed is spread by a multiply and an add before the first shift.
class Random {
public:
    explicit Random(std::uint64_t seed) : x_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    std::uint64_t next() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 7;
        x_ ^= x_ << 17;
        return x_;
    }
    // Picks from 0 .. n-1 by remainder, so n must be above 0.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
    // The top 53 bits, scaled to a fraction in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

private:
    std::uint64_t x_;
};

// Prose from a skewed vocabulary of made-up words (the same in every file), in sentences and
// wrapped lines.
std::string textLike(std::size_t size, std::uint64_t seed) {
    static const char kLetters[] = "eeeeeeeaaaaaoooooiiiiinnnnnsssssrrrrhhhhlllddccuummwwffggyyppbbvkjxqz";
    // Fixed seed 99: every file draws from the same 6000 words, and only the word order depends on
    // the caller's seed.
    Random v(99);
    std::vector<std::string> words(6000);
    for (auto& w : words) {
        // Lengths run from 1 to 8 letters, most often near the middle.
        std::size_t n = 1 + v.below(4) + v.below(5);
        // Letters repeated in kLetters are picked more often; the size excludes the terminating
        // NUL.
        for (std::size_t i = 0; i < n; ++i) w += kLetters[v.below(sizeof kLetters - 1)];
    }
    Random r(seed);
    std::string out;
    out.reserve(size + 128);
    std::size_t column = 0;
    bool capital = true;
    while (out.size() < size) {
        // Cubing the fraction skews picks toward the first words: 0.5 gives 0.125 × 6000 = index
        // 750, and the index stays below 6000 because unit() is below 1.
        const std::string& w = words[static_cast<std::size_t>(std::pow(r.unit(), 3.0) * static_cast<double>(words.size()))];
        // Wraps before a word would pass column 72; one wrap in twelve also leaves a blank line.
        if (column + w.size() > 72) {
            out += '\n';
            column = 0;
            if (r.below(12) == 0) out += '\n';
        } else if (column > 0) {
            out += ' ';
            ++column;
        }
        out += w;
        // Every letter is lower case, so this shifts the word's first letter to its capital.
        if (capital) out[out.size() - w.size()] = static_cast<char>(out[out.size() - w.size()] - 'a' + 'A');
        column += w.size();
        capital = false;
        // Seven draws in a hundred end the sentence, so the next word is capitalised; five more
        // add a comma.
        unsigned p = r.below(100);
        if (p < 7) {
            out += '.';
            capital = true;
        } else if (p < 12) {
            out += ',';
        }
    }
    // Cuts the last word or line that went past size.
    out.resize(size);
    return out;
}

// Records, machine-code-like bytes, noise, runs and edited copies of earlier stretches.
std::string binaryLike(std::size_t size, std::uint64_t seed) {
    Random r(seed);
    std::string out;
    // The extra room covers the longest chunk that one pass can add beyond size.
    out.reserve(size + 65536);
    std::uint32_t id = 0, stamp = 1700000000;
    while (out.size() < size) {
        unsigned kind = r.below(100);
        // 35 in 100: 16 to 415 records of 24 bytes with a rising id and stamp, mostly repeating
        // values, copied in host byte order.
        if (kind < 35) {
            for (unsigned n = 16 + r.below(400); n > 0; --n) {
                char rec[24] = {};
                stamp += r.below(50);
                std::uint16_t type = static_cast<std::uint16_t>(r.below(8));
                std::uint16_t flags = static_cast<std::uint16_t>(r.below(4) << 4);
                std::uint64_t value = r.below(16) == 0 ? r.next() : 1000 + r.below(64) * 25;
                std::memcpy(rec, &++id, 4);
                std::memcpy(rec + 4, &stamp, 4);
                std::memcpy(rec + 8, &type, 2);
                std::memcpy(rec + 10, &flags, 2);
                std::memcpy(rec + 12, &value, 8);
                out.append(rec, sizeof rec);
            }
        } else if (kind < 50) {
            static const unsigned char kOps[] = {0x55, 0x89, 0xE5, 0x8B, 0x45, 0x08, 0x83, 0xC4, 0x10, 0x5D, 0xC3,
                                                 0x48, 0x8D, 0x0F, 0x85, 0x74, 0x31, 0xC0, 0xFF, 0x15};
            for (unsigned n = 256 + r.below(4096); n > 0; --n) {
                // One opcode in sixteen is 0xE8 followed by a four-byte target below 2^20.
                if (r.below(16) == 0) {
                    out += static_cast<char>(0xE8);
                    std::uint32_t target = r.below(1 << 20);
                    out.append(reinterpret_cast<const char*>(&target), 4);
                } else {
                    out += static_cast<char>(kOps[r.below(sizeof kOps)]);
                }
            }
        } else if (kind < 60) {
            for (unsigned n = 512 + r.below(8192); n > 0; --n) out += static_cast<char>(r.next());
        } else if (kind < 68) {
            out.append(256 + r.below(16384), r.below(2) ? '\0' : '\xFF');
        } else if (out.size() > 4096) {
            std::size_t length = 64 + r.below(32768);
            std::size_t back = std::min<std::size_t>(out.size(), 1 + r.below(16u << 20));
            std::size_t from = out.size() - back;
            // Byte by byte, so a source that overlaps the new bytes repeats them.
            for (std::size_t i = 0; i < length; ++i) out += out[from + i];
            // Up to three bytes inside the copy get bit 0x20 flipped, so the match breaks there.
            for (unsigned edits = r.below(4); edits > 0; --edits) out[out.size() - 1 - r.below(static_cast<std::uint32_t>(length))] ^= 0x20;
        }
    }
    out.resize(size);
    return out;
}

// Long copies: stretches of up to 64 KiB from anywhere behind, and short patterns repeated.
std::string longMatches(std::size_t size, std::uint64_t seed) {
    Random r(seed);
    std::string out;
    out.reserve(size + 70000);
    // 64 KiB of noise first, so every later copy has enough bytes behind it.
    for (int i = 0; i < 65536; ++i) out += static_cast<char>(r.next());
    while (out.size() < size) {
        if (r.below(4) == 0) {
            std::size_t period = 1 + r.below(32);
            // Valid because out already holds at least 65536 bytes and the period is at most 32.
            std::size_t from = out.size() - period;
            for (std::size_t n = 512 + r.below(4096), i = 0; i < n; ++i) out += out[from + i];
        } else {
            std::size_t length = 1024 + r.below(65536);
            std::size_t back = std::min<std::size_t>(out.size(), 64 + r.below(8u << 20));
            std::size_t from = out.size() - back;
            for (std::size_t i = 0; i < length; ++i) out += out[from + i];
            // One flipped bit inside each copy breaks the match.
            out[out.size() - 1 - r.below(static_cast<std::uint32_t>(length))] ^= 1;
        }
    }
    out.resize(size);
    return out;
}

// Packed game data: mostly noise, with short runs and short copies the compressor still finds.
std::string poorlyCompressible(std::size_t size, std::uint64_t seed) {
    Random r(seed);
    std::string out;
    out.reserve(size + 4096);
    while (out.size() < size) {
        unsigned kind = r.below(100);
        // The first 4096 bytes are always noise, so the copy branch below always has a source.
        if (kind < 80 || out.size() < 4096) {
            for (unsigned n = 64 + r.below(2048); n > 0; --n) out += static_cast<char>(r.next());
        } else if (kind < 90) {
            out.append(8 + r.below(256), static_cast<char>(r.below(4) == 0 ? r.next() : 0));
        } else {
            std::size_t length = 8 + r.below(512);
            // Copies from 1 to min(size - 1, 2^20) bytes back.
            std::size_t from = out.size() - 1 - r.below(static_cast<std::uint32_t>(std::min<std::size_t>(out.size() - 1, 1u << 20)));
            for (std::size_t i = 0; i < length; ++i) out += out[from + i];
        }
    }
    out.resize(size);
    return out;
}

// One archive entry: its name inside the archive and its uncompressed bytes.
struct File {
    std::string name;
    std::string data;
};

void write(const std::string& path, const std::vector<File>& files, bool solid) {
    // One encoder serves every entry of the archive.
    rar5test::Encoder encoder({.dictionaryLog = 25, .chainDepth = 4, .niceLength = 32});
    rartest::ArchiveLayout layout;
    layout.format = rartest::Format::Rar5;
    layout.solid = solid;
    bool first = true;
    for (const File& f : files) {
        rartest::EntryLayout e;
        e.name = f.name;
        // The second argument is true exactly for the entries after the first in a solid archive,
        // matching e.solid.
        e.data = encoder.compress(f.data, solid && !first);
        e.declaredSize = f.data.size();
        // The CRC and declared size describe the uncompressed data.
        e.crc = libdeflate_crc32(0, f.data.data(), f.data.size());
        e.method = 0x33;
        e.solid = solid && !first;
        e.dictionaryBits = encoder.dictionaryBits();
        layout.entries.push_back(std::move(e));
        first = false;
    }
    rartest::writeArchive(path, layout);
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
    std::string dir = argv[1];
    // MIB that does not parse gives 0, and then every text and data file is empty.
    std::size_t mib = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 48;
    std::vector<File> files;
    // Distinct seeds per file (100+, 200+, 300, 400+, 500+) keep every file's content different.
    for (int i = 0; i < 4; ++i) files.push_back({"text" + std::to_string(i) + ".txt", textLike(mib << 20, 100 + i)});
    for (int i = 0; i < 4; ++i) files.push_back({"data" + std::to_string(i) + ".bin", binaryLike(mib << 20, 200 + i)});
    // The same eight files go into both archives, so the solid and non-solid runs decode identical
    // data.
    write(dir + "/rar5-files.rar", files, false);
    write(dir + "/rar5-solid.rar", files, true);
    write(dir + "/rar5-long.rar", {{"long.bin", longMatches(64u << 20, 300)}}, false);
    std::vector<File> mixed;
    // Sizes of the six poorly compressible files, from 6 MiB down to just over 1 MiB.
    const std::size_t sizes[] = {6u << 20, 5u << 20, 4u << 20, (2u << 20) + 4096, (1u << 20) + 300000, (1u << 20) + 4096};
    for (int i = 0; i < 6; ++i) {
        // Text files grow from 20000 to 95000 bytes.
        mixed.push_back({"readme" + std::to_string(i) + ".txt", textLike(20000 + 15000 * static_cast<std::size_t>(i), 400 + i)});
        mixed.push_back({"pack" + std::to_string(i) + ".dat", poorlyCompressible(sizes[i], 500 + i)});
    }
    write(dir + "/rar5-mixed.rar", mixed, false);
    return 0;
}
