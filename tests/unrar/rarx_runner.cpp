/*
 * Runs the rarx binary as a separate process through bash and std::system, and returns its output,
 * error text and exit status. Each run gets a scratch TempDir with two files that catch standard
 * output and standard error, and those files are read back after the run. shellWord quotes every
 * word that goes into the command line. listedNames keeps the last tab-separated field of each
 * listing line.
 */
#include "rarx_runner.h"

#include <sys/wait.h>

#include <cstdlib>

#include "test_support.h"

namespace rartest {

// Wraps the text in single quotes and turns each quote inside into '\'' (close, escaped quote,
// reopen): it's becomes 'it'\''s', which bash reads back as it's.
std::string shellWord(const std::string& text) {
    std::string word = "'";
    for (char c : text) {
        if (c == '\'')
            word += "'\\''";
        else
            word += c;
    }
    return word + "'";
}

std::vector<std::string> listedNames(const std::string& listing) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < listing.size();) {
        std::size_t end = listing.find('\n', at);
        std::string line = listing.substr(at, end - at);
        // With no tab, rfind gives npos and npos + 1 wraps to 0, so the whole line is the name; a
        // last line without a newline is still taken.
        names.push_back(line.substr(line.rfind('\t') + 1));
        at = end == std::string::npos ? listing.size() : end + 1;
    }
    return names;
}

RarxResult runRarx(const std::vector<std::string>& args, const std::string& environment, const std::string& pipeInto) {
    TempDir scratch;
    const std::string out = scratch / "out", err = scratch / "err";
    std::string command = environment + " " + shellWord(ZANDRI_RARX);
    for (const std::string& a : args) command += " " + shellWord(a);
    command += " 2>" + shellWord(err) + " </dev/null";
    // A leading > redirects rarx's own output. Any other pipeInto receives that output, and
    // pipefail makes a failing rarx the pipeline's status.
    if (pipeInto.starts_with(">"))
        command += " " + pipeInto;
    else if (!pipeInto.empty())
        command = "set -o pipefail; " + command + " " + pipeInto + " >" + shellWord(out);
    else
        command += " >" + shellWord(out);
    const int status = std::system(("bash -c " + shellWord(command)).c_str());
    RarxResult r;
    r.out = readFile(out);
    r.err = readFile(err);
    // A run ended by a signal reports -1.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace rartest
