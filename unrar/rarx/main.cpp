// rarx: lists, tests, extracts or prints a RAR archive through the library's C API (help.cpp has
// the whole command line). One line per entry on stdout, messages on stderr
// ("rarx: a.rar: a.txt: CRC-32 mismatch"); the exit status is 0 when everything succeeded, else
// the library's code of the first failure, or one of exit_codes.h.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive_run.h"
#include "exit_codes.h"
#include "help.h"
#include "messages.h"
#include "options.h"
#include "unrar.h"

int main(int argc, char** argv) {
    rarx::Options options;
    std::string error;
    int status = rarx::kExitOk;
    switch (rarx::parseOptions(argc, argv, options, error)) {
        case rarx::Parsed::Help: rarx::printHelp(); break;
        case rarx::Parsed::Version: rarx::printVersion(); break;
        case rarx::Parsed::Usage:
            if (!error.empty()) rarx::reportProgram(error);
            rarx::printUsage(stderr);
            return rarx::kExitUsage;
        case rarx::Parsed::Run: status = rarx::runArchive(options); break;
    }
    // Output that never arrived is a failure too (a full disk, a closed pipe).
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        rarx::reportProgram(std::string("standard output: ") + std::strerror(errno));
        if (status == rarx::kExitOk) status = ERAR_EWRITE;
    }
    return status;
}
