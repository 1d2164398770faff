// Runs rarx as a user does: a real process with its arguments, its standard output and standard
// error kept apart, and its exit status.
#pragma once

#include <string>
#include <vector>

namespace rartest {

struct RarxResult {
    std::string out;  // standard output
    std::string err;  // standard error
    int status = -1;  // the exit status; -1 when it did not exit
};

// `environment`: assignments put before the command, as a shell takes them ("TZ=UTC").
// `pipeInto`: a shell command that takes rarx's standard output instead ("| wc -c"), out is then
// its output; or where rarx's standard output goes instead (">/dev/full").
RarxResult runRarx(const std::vector<std::string>& args, const std::string& environment = "",
                   const std::string& pipeInto = "");

// The names of `rarx l`'s lines (size, CRC, name; names have their tabs escaped).
std::vector<std::string> listedNames(const std::string& listing);

// A word for the shell, whatever it holds.
std::string shellWord(const std::string& text);

}  // namespace rartest
