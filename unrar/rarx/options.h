// rarx's command line: the command, the archive, where to extract, which entries, and how.
#pragma once

#include <string>
#include <vector>

namespace rarx {

enum class Command { List, Test, Extract, Print };
// What extracting does with a file that exists.
enum class Existing { Replace, Keep, KeepNewer };

struct Options {
    Command command = Command::List;
    std::string archive;
    std::string directory;  // x: where to extract; empty: the current directory
    std::vector<std::string> patterns;
    std::vector<std::string> excludes;
    bool verbose = false;
    bool havePassword = false;
    bool askPassword = false;  // -p without a value: asked for before the run
    std::string password;
    int threads = 0;  // -mt N; 0: the library's default
    Existing existing = Existing::Replace;
};

enum class Parsed { Run, Help, Version, Usage };

// Reads the arguments. Usage comes with `error` saying what was wrong, "" when the command line is
// merely incomplete.
Parsed parseOptions(int argc, char** argv, Options& options, std::string& error);

}  // namespace rarx
