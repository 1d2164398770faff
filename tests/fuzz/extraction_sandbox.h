// The target of one fuzzed extraction, and what must hold after it. The target starts with a
// private file, a FIFO and a link that leads out of it; beside it lie the archive and a directory
// whose file no extraction may touch.
#pragma once

#include <sys/types.h>

#include <random>
#include <string>

namespace fuzz {

class ExtractionSandbox {
public:
    ExtractionSandbox();
    // A fresh target holding the planted things.
    const std::string& prepare();
    // Aborts when anything beside the target changed, or when the target holds a link whose own
    // text leads out of it (the planted one aside while it stays as planted), a file with the private file's
    // secret under another name, a hard link of a file outside, a set-uid, set-gid or sticky bit,
    // or a temporary file left behind.
    void check() const;

private:
    std::string root_;
    std::string target_;
    std::mt19937_64 random_;
    std::string secret_;
    ino_t plantedLink_ = 0;
};

// The process's open file descriptors.
int openDescriptors();

}  // namespace fuzz
