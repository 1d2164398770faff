// rarx's exit status besides the library's codes (10 and up, unrar.h), which report the first
// failure of an archive.
#pragma once

namespace rarx {

constexpr int kExitOk = 0;
constexpr int kExitKept = 1;     // some existing files were kept (-k, --keep-newer-files)
constexpr int kExitUsage = 2;    // the command line is wrong
constexpr int kExitNoMatch = 3;  // a pattern matched no entry

}  // namespace rarx
