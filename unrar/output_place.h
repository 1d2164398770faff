// The place of one entry on disk: below the destination directory without following links, or
// exactly the file that the caller named. A file's bytes go to a temporary file beside it that
// is renamed into place only on commit(); anything else leaves the place as it was.
#pragma once

#include <string>
#include <vector>

#include "entry.h"
#include "output_dirs.h"
#include "process_umask.h"
#include "written_files.h"

namespace unrar {

// What the entries of one session share on disk.
struct OutputShared {
    OutputDirs dirs;
    WrittenFiles written;
    ProcessUmask umask;
};

class OutputPlace {
public:
    explicit OutputPlace(OutputShared& shared) : shared_(shared), dirs_(shared.dirs) {}
    ~OutputPlace();
    OutputPlace(const OutputPlace&) = delete;
    OutputPlace& operator=(const OutputPlace&) = delete;

    // destName set: exactly that file. Else the entry's name below destPath (null: the current
    // directory), with its parent directories made. ERAR_SUCCESS or ERAR_ECREATE.
    int locate(const char* destPath, const char* destName, const std::string& entryName);

    int openTemp();  // ERAR_SUCCESS or ERAR_ECREATE
    int fd() const { return fd_; }
    // Restores the entry's permissions and times and renames the file into place.
    int commit(const Entry& entry);
    void discard();

    int makeDirectory(const Entry& entry);
    int makeSymlink(const Entry& entry, const std::string& target);
    // RAR 5.0 hard links and file copies: `source` is another entry's name in the archive, and
    // must be a regular file that this session wrote.
    int makeLinkTo(const Entry& entry, const std::string& source, bool copy);

private:
    // Makes something under a fresh temporary name beside the target: make(name) is tried with up
    // to 100 names while the name is taken.
    template <class Make>
    int createTemp(Make make);
    int renameIntoPlace();
    int copyFrom(int srcDir, const std::string& leaf, const Entry& entry);
    int hardLink(int srcDir, const std::string& leaf);

    OutputShared& shared_;
    OutputDirs& dirs_;
    int rootFd_ = -1;  // owned by dirs_
    int dirFd_ = -1;   // owned by dirs_, unless ownDir_
    bool ownDir_ = false;
    std::size_t depth_ = 0;
    bool exact_ = false;
    std::string leaf_;
    std::string temp_;
    int fd_ = -1;
};

}  // namespace unrar
