// What extracting or testing makes of one entry: a directory, a link that stays inside the
// destination, or a file whose bytes go to disk and to the caller's data sink and are put in
// place only once their checksum holds. Testing reads the data and makes nothing.
#pragma once

#include <string>

#include "caller_hooks.h"
#include "entry.h"
#include "entry_output.h"
#include "output_place.h"
#include "side_thread.h"
#include "status.h"

namespace unrar {

class OutputPolicy {
public:
    OutputPolicy(OutputShared& shared, const Entry& entry, bool extract);

    // Where the entry goes, and whether it can be made there. After a refusal its data is left unread.
    Status prepare(const char* destPath, const char* destName);
    // Whether the entry's data is decoded: a file's bytes, or a link target stored as data.
    bool wantsData() const { return made_ == Made::File || made_ == Made::LinkFromData; }
    // Where the decoded data goes: a file's bytes also to the caller's sink; `side` works beside.
    OutputOptions outputOptions(DataSink* sink, SideThread* side);
    // Makes the entry once its data is decoded and verified, or passed over; `data` says how that went.
    Status finish(Status data);

private:
    enum class Made { Directory, Link, LinkFromData, File };

    const Entry& entry_;
    bool extract_;
    Made made_;
    OutputPlace place_;
    std::string linkTarget_;
};

}  // namespace unrar
