// One header of an archive volume, as either block parser returns it.
#pragma once

#include <cstdint>

#include "entry.h"

namespace unrar {

enum class BlockKind {
    File,        // an entry
    Service,     // RAR 3.x new sub-block or RAR 5.0 service header: entry.name says which (CMT ...)
    Main,
    End,
    Encryption,  // RAR 5.0 archive encryption header: every later header is encrypted
    Other,       // anything else; skipped
};

struct MainInfo {
    bool volume = false;
    bool solid = false;
    bool newNumbering = false;  // RAR 1.5-4: volumes named name.partN.rar
    bool encryptedHeaders = false;  // RAR 1.5-4: headers after the main one are encrypted
    // What the header says of its place in a set: RAR 3.0 and later mark the first volume, RAR 5.0
    // numbers the later ones. Neither set: the header does not say.
    bool firstVolume = false;
    bool laterVolume = false;
    InlineComment comment;  // RAR 1.5/2.x archive comment
};

struct Block {
    BlockKind kind = BlockKind::Other;
    std::uint64_t dataPosition = 0;
    std::uint64_t dataSize = 0;
    std::uint64_t next = 0;  // where the following header starts
    Entry entry;    // File, Service
    MainInfo main;  // Main
    bool moreVolumes = false;  // End: another volume follows
    CryptParams crypt;         // Encryption
};

}  // namespace unrar
