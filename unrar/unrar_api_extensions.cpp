// The C functions that this library adds to the classic API: its version, callbacks with the
// caller's pointer, the whole entry, what to do with files that exist, and
// partial files removed on the ending signals.
#include <algorithm>
#include <cstring>

#include "api_handle.h"
#include "os.h"

using unrar::Entry;
using unrar::Fault;
using unrar::Status;
using unrar::api::guarded;
using unrar::api::Handle;
using unrar::api::handleOf;

namespace {

#define ZANDRI_TEXT(x) #x
#define ZANDRI_VERSION_TEXT(a, b, c) ZANDRI_TEXT(a) "." ZANDRI_TEXT(b) "." ZANDRI_TEXT(c)
constexpr const char* kVersion =
    ZANDRI_VERSION_TEXT(ZANDRI_UNRAR_VERSION_MAJOR, ZANDRI_UNRAR_VERSION_MINOR, ZANDRI_UNRAR_VERSION_PATCH);

RARTime timeOf(const unrar::EntryTime& t) {
    if (!t.present) return RARTime{};
    return RARTime{t.seconds, t.nanoseconds, 1};
}

unsigned linkKindOf(unrar::LinkKind kind) {
    switch (kind) {
        case unrar::LinkKind::None: return RAR_LINK_NONE;
        case unrar::LinkKind::UnixSymlink: return RAR_LINK_UNIX_SYMLINK;
        case unrar::LinkKind::WindowsSymlink: return RAR_LINK_WINDOWS_SYMLINK;
        case unrar::LinkKind::Junction: return RAR_LINK_JUNCTION;
        case unrar::LinkKind::HardLink: return RAR_LINK_HARD;
        case unrar::LinkKind::FileCopy: return RAR_LINK_COPY;
    }
    return RAR_LINK_NONE;
}

// The whole entry's checksum lies in its last part's header; keyed values say nothing of the data.
void describeChecksum(const Entry& first, const Entry& last, RAREntryInfo& info) {
    if (last.splitAfter) return;
    if (first.crypt.keyedChecksums && (last.hasCrc || last.hasHash)) {
        info.HashKind = RAR_HASH_KEYED | (last.hasHash ? RAR_HASH_BLAKE2 : RAR_HASH_CRC32);
        return;
    }
    if (last.hasHash) {
        info.HashKind = RAR_HASH_BLAKE2;
        std::memcpy(info.Hash, last.hash.data(), sizeof info.Hash);
    } else if (last.hasCrc) {
        info.HashKind = RAR_HASH_CRC32;
        info.FileCRC = last.crc;
    }
}

void fillInfo(Handle& h, RAREntryInfo& info) {
    const unrar::Session& s = h.session;
    const Entry& e = s.entry();
    h.infoName = e.name;
    h.infoVolume = s.entryVolumeName();
    h.infoLinkTarget = e.format == unrar::HeaderFormat::Rar5 ? e.linkTarget : std::string();
    info.Format = e.format == unrar::HeaderFormat::Rar5 ? RAR_FORMAT_RAR50 : RAR_FORMAT_RAR15;
    info.FileName = h.infoName.c_str();
    info.ArcName = h.infoVolume.c_str();
    info.UnpSize = e.unpackedSizeUnknown ? 0 : e.unpackedSize;
    info.UnpSizeUnknown = e.unpackedSizeUnknown ? 1 : 0;
    info.Flags = (e.splitBefore ? RHDF_SPLITBEFORE : 0u) | (e.splitAfter ? RHDF_SPLITAFTER : 0u) |
                 (e.encrypted ? RHDF_ENCRYPTED : 0u) | (e.solid ? RHDF_SOLID : 0u) |
                 (e.directory ? RHDF_DIRECTORY : 0u);
    info.PackSize = s.packedSoFar();
    info.HostOS = e.hostOs;
    info.FileAttr = e.attributes;
    info.UnpVer = static_cast<unsigned>(e.unpackVersion);
    info.Method = static_cast<unsigned>(e.method);
    info.DictSize = e.stored() ? 0 : e.dictionarySize;
    info.MTime = timeOf(e.mtime);
    info.CTime = timeOf(e.ctime);
    info.ATime = timeOf(e.atime);
    describeChecksum(e, s.lastPart(), info);
    info.LinkKind = linkKindOf(e.link);
    info.LinkTarget = h.infoLinkTarget.c_str();
}

}  // namespace

extern "C" {

const char* RARLibraryVersion(void) { return kVersion; }

void RARSetCallbacks(HANDLE h, RARVolumeCallback volumeProc, RARDataCallback dataProc, void* userData) {
    if (!h) return;
    Handle& handle = *handleOf(h);
    handle.prompt.proc = nullptr;
    handle.prompt.procWithData = volumeProc;
    handle.prompt.userData = userData;
    handle.sink.proc = nullptr;
    handle.sink.procWithData = dataProc;
    handle.sink.userData = userData;
    handle.hookCallbacks();
}

int RARGetEntryInfo(HANDLE h, struct RAREntryInfo* info) {
    if (!h || !info || info->StructSize < sizeof info->StructSize) return ERAR_UNKNOWN;
    Handle& handle = *handleOf(h);
    if (!handle.session.hasEntry()) return ERAR_UNKNOWN;
    // The last message stays the one of the call it describes.
    return unrar::api::codeOf(guarded([&] {
        // Filled whole here, then copied as far as the caller's record goes: an older program's
        // smaller record gets the fields it knows.
        RAREntryInfo full{};
        fillInfo(handle, full);
        const unsigned size = info->StructSize;
        full.StructSize = size;
        std::memcpy(info, &full, std::min<std::size_t>(size, sizeof full));
        return Status();
    }).kind());
}

void RARSetOverwriteMode(HANDLE h, int mode) {
    if (!h) return;
    handleOf(h)->session.setOverwrite(mode == RAR_OVERWRITE_NONE    ? unrar::Overwrite::Never
                                      : mode == RAR_OVERWRITE_OLDER ? unrar::Overwrite::Older
                                                                    : unrar::Overwrite::Always);
}

void RARSetThreads(HANDLE h, int threads) {
    if (!h) return;
    handleOf(h)->session.setThreads(threads);
}

void RARRemovePartialFilesOnSignals(void) {
    try {
        unrar::os::removeUnfinishedOnSignals();
    } catch (...) {
        // Nothing taken over: the signals keep their default action.
    }
}

}  // extern "C"
