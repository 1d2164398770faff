// The command line: Setup [RELEASE_DIR | ARCHIVE.rar]. With an argument, the program starts in that
// directory, or in the directory of the file it names, as if it had been started there.
#pragma once

#include <string>
#include <vector>

struct StartPlace {
    // 0, or 2 when the argument cannot be used.
    int ExitCode = 0;
    // For standard error when ExitCode is not 0.
    std::string Message;
};

// Makes the argument's directory the process current directory. program: the program's name for
// the messages; arguments: those after it.
StartPlace EnterStartDirectory(const std::string& program, const std::vector<std::string>& arguments);
