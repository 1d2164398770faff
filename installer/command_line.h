// The command line: Setup [RELEASE_DIR | ARCHIVE.rar]. With an argument, the program starts in that
// directory, or in the directory of the file it names, as if it had been started there; a file
// named is the archive that INSTALL takes. --help (or -h) asks for the usage.
#pragma once

#include <string>
#include <vector>

struct StartPlace {
    // False when the program ends at once, with ExitCode: 0 after the usage asked for, 2 when the
    // argument cannot be used.
    bool Proceed = true;
    int ExitCode = 0;
    // Standard output's when ExitCode is 0, standard error's otherwise.
    std::string Message;
    // The bare name of the archive named, in the directory entered; "" when none was named.
    std::string Archive;
};

// Makes the argument's directory the process current directory. program: the program's name for
// the messages; arguments: those after it.
StartPlace EnterStartDirectory(const std::string& program, const std::vector<std::string>& arguments);
