// FindFirst / FindNext / FindClose: the entries of a directory whose names match a mask (case-blind,
// "*" and "?"), in the directory's own order, filtered by attributes as the toolkit does: an entry
// that is hidden, system, a volume label or a directory is taken only when the filter has that bit.
// Attributes: hidden = the name starts with "."; system = neither a regular file nor a directory;
// read-only = the permission bits forbid this user to write; archive = a regular file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vcl {

constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faAnyFile = 0x3F;

struct SearchState;

struct TSearchRec {
    TSearchRec();
    ~TSearchRec();
    TSearchRec(TSearchRec&&) noexcept;
    TSearchRec& operator=(TSearchRec&&) noexcept;

    std::string Name;  // the bare name, as stored
    int Attr = 0;
    std::int64_t Size = 0;  // bytes of a regular file, else 0
    std::unique_ptr<SearchState> FindHandle;
};

// Starts a search for a path whose last part is the mask ("*.rar", "dir/*", "c:\x\*.rar").
// Returns 0 with the first entry in F, 2 when nothing matches, or the I/O code of a directory that
// cannot be read.
int FindFirst(const std::string& path, int attr, TSearchRec& F);
// The next entry: 0, or 18 when there are no more.
int FindNext(TSearchRec& F);
// Ends the search (also done when F is destroyed).
void FindClose(TSearchRec& F);

}  // namespace vcl
