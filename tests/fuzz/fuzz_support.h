// What the fuzz harnesses share: a directory of the process's own, the input written into it as an
// archive, and a cap on the bytes one input may unpack.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace fuzz {

// <TMPDIR>/rar-fuzz-XXXXXX, made on first use and removed when the process exits (not when a
// finding aborts it).
const std::string& sandbox();
// The input as sandbox()/in.rar.
std::string writeInput(const std::uint8_t* data, std::size_t size);
// Makes everything below path writable and searchable again, then removes it.
void removeTree(const std::string& path);

// Every name below `root`, depth first, by descriptor and never through a link: visit(dir, name,
// rel, st) sees each name (rel: its path below root) before what lies below it, leave(dir, name)
// each directory after it. A tree of any depth costs time in proportion to its size and two
// descriptors; a walk by paths pays for every level of every path.
using TreeVisit = std::function<void(int dir, const std::string& name, const std::string& rel, const struct stat& st)>;
using TreeLeave = std::function<void(int dir, const std::string& name)>;
void walkTree(const std::string& root, const TreeVisit& visit, const TreeLeave& leave = nullptr);

// A process-data callback that reads every byte it is given and cancels the entry once the input
// has unpacked more than a few megabytes, so an archive that expands hugely cannot fill the disk
// or the time of a run. resetOutputCap() starts the count of an input.
int capOutput(unsigned char* addr, int size);
void resetOutputCap();

// Prints the reason and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const std::string& why);

}  // namespace fuzz
