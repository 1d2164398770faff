/*
 * Works out what one entry makes on disk, or only tests its data. The constructor picks the kind
 * once; prepare, outputOptions and finish are then called in that order. prepare places the entry
 * and opens a file, outputOptions sends decoded data to that file or, for a RAR 1.5-4 symlink,
 * into linkTarget_, and finish makes the directory or link, or commits or discards the file. With
 * extract false, place_ is never asked to locate or make anything.
 */
#include "output_policy.h"

namespace unrar {

namespace {

// A RAR 1.5-4 link target is the entry's data; targets longer than a path cannot be made.
constexpr std::uint64_t kMaxLinkTarget = 4096;

}  // namespace

OutputPolicy::OutputPolicy(OutputShared& shared, const Entry& entry, bool extract)
    : entry_(entry), extract_(extract), place_(shared) {
    // Order matters: a directory wins over any link kind, and a RAR 5 entry with a link record
    // takes its target from that record, so only RAR 1.5-4 symlinks carry their target as data.
    if (entry.directory)
        made_ = Made::Directory;
    else if (entry.format == HeaderFormat::Rar5 && entry.link != LinkKind::None)
        made_ = Made::Link;
    else if (entry.link == LinkKind::UnixSymlink)
        made_ = Made::LinkFromData;
    else
        made_ = Made::File;
}

Status OutputPolicy::prepare(const char* destPath, const char* destName) {
    const Entry& e = entry_;
    if (e.splitBefore) return Status(Fault::BadData, "continues an entry of the volume before");
    if (extract_) {
        Status rc = place_.locate(destPath, destName, e.name);
        if (!rc.ok()) return rc;
    }
    // The same too-long target is the destination's problem when extracting, but marks the
    // archive's data as bad in a test.
    if (made_ == Made::LinkFromData && e.unpackedSize > kMaxLinkTarget)
        return extract_ ? Status(Fault::Create, "link target too long") : Status(Fault::BadData, "link target too long");
    if (made_ == Made::File && extract_) return place_.openFile(e);
    return {};
}

OutputOptions OutputPolicy::outputOptions(DataSink* sink, SideThread* side) {
    const Entry& e = entry_;
    // The target is captured in memory, up to its stated size and checked by CRC, with no file
    // descriptor involved.
    if (made_ == Made::LinkFromData) return OutputOptions{.crc = true, .limit = e.unpackedSize, .capture = &linkTarget_};
    // A split entry's checksum kind is known only from its last part.
    return OutputOptions{.fd = place_.fd(),
                         .sink = sink,
                         .crc = true,
                         .hash = e.format == HeaderFormat::Rar5 && (e.hasHash || e.splitAfter),
                         .limit = e.sizeLimit(),
                         .side = side};
}

Status OutputPolicy::finish(Status data) {
    const Entry& e = entry_;
    switch (made_) {
        case Made::Directory:
            return extract_ ? place_.makeDirectory(e) : Status();
        case Made::Link:
            if (!data.ok() || !extract_) return data;
            if (e.link == LinkKind::HardLink || e.link == LinkKind::FileCopy)
                return place_.makeLinkTo(e, e.linkTarget, e.link == LinkKind::FileCopy);
            return place_.makeSymlink(e, e.linkTarget);
        case Made::LinkFromData:
            if (!data.ok() || !extract_) return data;
            return place_.makeSymlink(e, linkTarget_);
        case Made::File:
            if (extract_) {
                // A file that failed decoding or verification is discarded, so nothing
                // half-written stays in place.
                if (data.ok())
                    data = place_.commit(e);
                else
                    place_.discard();
            }
            return data;
    }
    return data;
}

}  // namespace unrar
