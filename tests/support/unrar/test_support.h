// Helpers of the library's tests: temporary directories, files, and one call of the C API.
#pragma once

#include <string>
#include <vector>

#include "unrar.h"

namespace rartest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& data);
bool exists(const std::string& path);
// Every file, directory and link below root, relative, sorted; directories end with "/".
std::vector<std::string> listTree(const std::string& root);

struct EntryResult {
    std::string name;
    unsigned flags = 0;
    unsigned method = 0;
    unsigned unpackVersion = 0;
    int code = 0;  // of RARProcessFile
    std::string message;  // RARLastMessage after it
    int scope = 0;        // RARLastFailureScope after it
};

struct RunResult {
    int openResult = 0;
    unsigned archiveFlags = 0;  // the open record's Flags
    std::string comment;
    unsigned commentState = 0;
    std::vector<EntryResult> entries;
    int endCode = 0;  // what ended the header loop
    std::string endMessage;  // RARLastMessage then
    int endScope = 0;        // RARLastFailureScope then
};

// RAROpenArchive on the archive in the mode (RAR_OM_...); null when it fails.
HANDLE openArchive(const std::string& archive, unsigned mode);

// Opens the archive, sets the password if one is given, then reads every header and processes it
// with `operation` (RAR_SKIP lists), handing the unpacked data to onData when one is given; a
// failure that reaches beyond its entry (RARLastFailureScope) ends the run.
RunResult runArchive(const std::string& archive, int operation, const std::string& dest = "",
                     const char* password = nullptr, PROCESSDATAPROC onData = nullptr);

}  // namespace rartest
