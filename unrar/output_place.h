// The place of one entry on disk: below the destination directory without following links, or
// exactly the file that the caller named. A file's bytes go straight to its name when this entry
// creates it, and are removed again on failure; when something is already there they go to a
// temporary file beside it that is renamed into place only on commit(). Either way a failed
// entry, or a signal that ends the program while the file is written (os::UnfinishedFile),
// leaves the place as it was.
#pragma once

#include <string>
#include <vector>

#include "directory_times.h"
#include "entry.h"
#include "output_dirs.h"
#include "process_umask.h"
#include "status.h"
#include "written_files.h"

namespace unrar {

// Names for what is made beside its target and renamed into place: ".unrar-PID-N.tmp".
class TempNames {
public:
    std::string next();

private:
    std::string prefix_;
    unsigned count_ = 0;
};

// What becomes of a name that exists: replaced, kept, or replaced by a newer entry only.
enum class Overwrite { Always, Never, Older };

// What the entries of one session share on disk.
struct OutputShared {
    OutputDirs dirs;
    WrittenFiles written;
    ProcessUmask umask;
    TempNames temps;
    Overwrite overwrite = Overwrite::Always;
    DirectoryTimes directoryTimes;
};

class OutputPlace {
public:
    explicit OutputPlace(OutputShared& shared) : shared_(shared), dirs_(shared.dirs) {}
    ~OutputPlace();
    OutputPlace(const OutputPlace&) = delete;
    OutputPlace& operator=(const OutputPlace&) = delete;

    // destName set: exactly that file. Else the entry's name below destPath (null: the current
    // directory), with its parent directories made. Fault::None or Fault::Create, saying why.
    Status locate(const char* destPath, const char* destName, const std::string& entryName);

    // Opens the file for the entry's bytes, with its permissions. Fault::None or Fault::Create.
    Status openFile(const Entry& entry);
    int fd() const { return fd_; }
    // Restores the entry's times and puts the file in place.
    Status commit(const Entry& entry);
    void discard();

    Status makeDirectory(const Entry& entry);
    Status makeSymlink(const Entry& entry, const std::string& target);
    // RAR 5.0 hard links and file copies: `source` is another entry's name in the archive, and
    // must be a regular file that this session wrote.
    Status makeLinkTo(const Entry& entry, const std::string& source, bool copy);

private:
    // Makes something under a fresh temporary name beside the target: make(name) is tried with up
    // to 100 names while the name is taken.
    template <class Make>
    Status createTemp(Make make);
    Status renameIntoPlace();
    // Fault::Create saying why, from the system's error of the call that just failed: `what`,
    // then the system's words. Read before any other call.
    Status cannot(const char* what) const;
    // A failure to make something, marked as the destination's when it lies with the
    // destination as a whole: a read-only or full file system, a destination that refuses us.
    Status judged(Status rc) const;
    // What already has the entry's name, in a sticky folder that others may write, is replaced or
    // entered only when it is the user's.
    Status mayUseWhatIsThere();
    // The source of a hard link or copy that is not a regular file of this session.
    Status notWritten() const;
    // Fault::Exists when something has the name and the caller keeps it.
    Status mayReplace(const Entry& entry) const;
    Status openTemp(unsigned mode);
    Status copyFrom(int srcDir, const std::string& leaf, const Entry& entry);
    Status hardLink(int srcDir, const std::string& leaf);

    OutputShared& shared_;
    OutputDirs& dirs_;
    int rootFd_ = -1;  // owned by dirs_
    int dirFd_ = -1;   // owned by dirs_, unless ownDir_
    bool ownDir_ = false;
    std::vector<std::string> parents_;  // the directories between the root and the leaf
    bool exact_ = false;
    std::string leaf_;
    std::string temp_;
    std::string source_;  // of a hard link or copy
    bool created_ = false;  // leaf_ was made by this entry: removed unless committed
    os::UnfinishedFile unfinished_;  // leaf_ while created_, else temp_
    int fd_ = -1;
};

}  // namespace unrar
