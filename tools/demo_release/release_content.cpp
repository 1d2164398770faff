/*
 * Lists what the demo release holds: text files, a shell script marked executable, nested folders,
 * and two pseudo-random level files for the archive, plus the description file's text.
 */
#include "release_content.h"

#include <cstdint>

namespace demo {

namespace {

// Level data that does not repeat, so a block put in the wrong place or volume shows.
std::string levelData(std::size_t size, std::uint32_t seed) {
    // Xorshift with shifts 13, 17 and 5; each byte is the top 8 bits of the state. A zero seed
    // would keep every byte 0.
    std::string out(size, '\0');
    std::uint32_t x = seed;
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x >> 24);
    }
    return out;
}

// All other fields keep EntryLayout's defaults.
rartest::EntryLayout folder(std::string name) {
    return {.name = std::move(name), .directory = true};
}

// mode is a Unix file mode: 0100644 is a regular file readable by all; writeExpectedTree applies
// only its low 0777 bits.
rartest::EntryLayout file(std::string name, std::string data, std::uint32_t mode = 0100644) {
    return {.name = std::move(name), .data = std::move(data), .attributes = mode};
}

}  // namespace

// Each folder precedes what it holds, such as data and data/levels before level1.dat. level2.dat's
// 21000 bytes exceed the 16 KiB volume size, so it spans volumes.
std::vector<rartest::EntryLayout> archiveEntries() {
    return {
        file("README.TXT",
             "ZANDRI DEMO 1.0\r\n"
             "\r\n"
             "A small release to try the installer with: three volumes, a few folders.\r\n"
             "Run bin/start.sh after installing.\r\n"),
        folder("bin"),
        file("bin/start.sh", "#!/bin/sh\necho 'Zandri demo installed.'\n", 0100755),
        folder("docs"),
        file("docs/MANUAL.TXT",
             "Keys\r\n"
             "  arrows   move\r\n"
             "  space    jump\r\n"
             "  esc      quit\r\n"),
        folder("data"),
        folder("data/levels"),
        file("data/levels/level1.dat", levelData(12000, 0x1998)),
        file("data/levels/level2.dat", levelData(21000, 0x2026)),
        folder("data/saves"),
    };
}

// ReadFirstLine of this file gives "Zandri Demo 1.0", stopping at the first CR.
std::string fileIdDiz() {
    return "Zandri Demo 1.0\r\n"
           "A demo release for the installer\r\n";
}

}  // namespace demo
