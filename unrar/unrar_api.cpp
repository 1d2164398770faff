// The classic C functions of unrar.h over the archive session: the records filled, the callbacks
// wrapped as the engine's hooks, statuses turned into codes. No exception leaves a function here.
#include <string>

#include "api_handle.h"
#include "entry_names.h"

using unrar::ArchiveFacts;
using unrar::CommentBuffer;
using unrar::CommentResult;
using unrar::Fault;
using unrar::Status;
using unrar::api::answer;
using unrar::api::codeOf;
using unrar::api::guarded;
using unrar::api::Handle;
using unrar::api::handleOf;

namespace {

// Why this thread's last RAROpenArchive failed: there is no handle to keep it on.
thread_local std::string openMessage;

// Returns 0 when no comment read was tried and 1 when it worked; a failed read reports the API
// code of its fault kind as the state.
unsigned commentState(const CommentResult& r) {
    if (!r.tried) return 0;
    return r.status.ok() ? 1u : static_cast<unsigned>(codeOf(r.status.kind()));
}

// Run only after a successful open; Flags is built by OR-ing one bit per archive fact, so a solid
// first volume with a comment sets exactly those three bits.
void describe(const ArchiveFacts& f, RAROpenArchiveData& data) {
    data.CmtState = commentState(f.comment);
    data.CmtSize = f.comment.size;
    data.Flags = (f.volume ? RAR_ARCHIVE_VOLUME : 0u) | (f.firstVolume ? RAR_ARCHIVE_FIRST_VOLUME : 0u) |
                 (f.encryptedHeaders ? RAR_ARCHIVE_ENCRYPTED_HEADERS : 0u) | (f.solid ? RAR_ARCHIVE_SOLID : 0u) |
                 (f.hasComment ? RAR_ARCHIVE_COMMENT : 0u);
}

void fillHeader(const unrar::Session& s, const CommentResult& comment, RARHeaderData& d) {
    const unrar::Entry& e = s.entry();
    unrar::copyUtf8Cut(s.volumeName(), d.ArcName, sizeof d.ArcName);
    unrar::copyUtf8Cut(e.name, d.FileName, sizeof d.FileName);
    d.Flags = (e.splitBefore ? RHDF_SPLITBEFORE : 0u) | (e.splitAfter ? RHDF_SPLITAFTER : 0u) |
              (e.encrypted ? RHDF_ENCRYPTED : 0u) | (e.solid ? RHDF_SOLID : 0u) |
              (e.directory ? RHDF_DIRECTORY : 0u);
    // The 64-bit sizes are split into low and high 32-bit halves: a packSize of 0x100000010 gives
    // PackSize 0x10 and PackSizeHigh 1.
    d.PackSize = static_cast<unsigned>(e.packSize);
    d.PackSizeHigh = static_cast<unsigned>(e.packSize >> 32);
    // The unpacked size comes from sizeLimit(), not from unpackedSize directly.
    std::uint64_t unp = e.sizeLimit();
    d.UnpSize = static_cast<unsigned>(unp);
    d.UnpSizeHigh = static_cast<unsigned>(unp >> 32);
    d.HostOS = e.hostOs;
    d.FileCRC = e.crc;
    d.FileTime = e.dosTime;
    d.UnpVer = static_cast<unsigned>(e.unpackVersion);
    d.Method = static_cast<unsigned>(e.method);
    d.FileAttr = e.attributes;
    d.CmtState = commentState(comment);
    d.CmtSize = comment.size;
}

void keepOpenMessage(const Status& rc) {
    try {
        // Copying the text can throw on allocation; the catch leaves an empty message rather than
        // a stale one.
        openMessage = rc.message();
    } catch (...) {
        openMessage.clear();
    }
}

}  // namespace

extern "C" {

HANDLE RAROpenArchive(struct RAROpenArchiveData* data) {
    if (!data) {
        // With no record there is nothing to report OpenResult in, so only the thread's message
        // records the failure.
        keepOpenMessage(Status(Fault::Unknown, "no open record"));
        return nullptr;
    }
    // Cleared before anything can fail, so a failed open never leaves the caller's old comment
    // state, size or flags in the record.
    data->CmtState = 0;
    data->CmtSize = 0;
    data->Flags = 0;
    // Any OpenMode other than RAR_OM_EXTRACT opens the archive for listing.
    const auto mode = data->OpenMode == RAR_OM_EXTRACT ? unrar::OpenMode::Extract : unrar::OpenMode::List;
    // Allocated without throwing; on failure the caller gets ERAR_NO_MEMORY in OpenResult and a
    // null handle.
    auto* h = new (std::nothrow) Handle(mode);
    if (!h) {
        data->OpenResult = ERAR_NO_MEMORY;
        keepOpenMessage(Fault::NoMemory);
        return nullptr;
    }
    Status rc = guarded([&] {
        if (!data->ArcName) return Status(Fault::Open, "no archive name");
        ArchiveFacts facts;
        Status s = h->session.open(data->ArcName, CommentBuffer{data->CmtBuf, data->CmtBufSize}, facts);
        if (s.ok()) describe(facts, *data);
        return s;
    });
    // OpenResult gets the code of the status's kind on success too, and the message is kept either
    // way, so RARLastMessage with a null handle always describes this thread's latest open.
    data->OpenResult = static_cast<unsigned>(codeOf(rc.kind()));
    keepOpenMessage(rc);
    // On failure the handle and its session are destroyed here, because the caller gets no handle
    // to close.
    if (!rc.ok()) {
        delete h;
        return nullptr;
    }
    return h;
}

int RARCloseArchive(HANDLE h) {
    // A null handle is reported as ERAR_ECLOSE; any other handle is deleted, so it must not be
    // passed to any function afterwards.
    if (!h) return ERAR_ECLOSE;
    delete handleOf(h);
    return ERAR_SUCCESS;
}

int RARReadHeader(HANDLE h, struct RARHeaderData* data) {
    if (!h || !data) return ERAR_UNKNOWN;
    Handle& handle = *handleOf(h);
    return answer(handle, guarded([&] {
        CommentResult comment;
        Status s = handle.session.readHeader(CommentBuffer{data->CmtBuf, data->CmtBufSize}, comment);
        if (s.ok()) fillHeader(handle.session, comment, *data);
        return s;
    }));
}

int RARProcessFile(HANDLE h, int operation, char* destPath, char* destName) {
    if (!h) return ERAR_UNKNOWN;
    Handle& handle = *handleOf(h);
    // Any operation other than RAR_EXTRACT or RAR_TEST skips the entry.
    const auto op = operation == RAR_EXTRACT ? unrar::Operation::Extract
                    : operation == RAR_TEST  ? unrar::Operation::Test
                                             : unrar::Operation::Skip;
    return answer(handle, guarded([&] { return handle.session.processFile(op, destPath, destName); }), true);
}

void RARSetChangeVolProc(HANDLE h, CHANGEVOLPROC proc) {
    if (!h) return;
    Handle& handle = *handleOf(h);
    // Setting the classic callback clears the variant that takes the caller's pointer, so at most
    // one is set; hookCallbacks then passes the change on to the session.
    handle.prompt.proc = proc;
    handle.prompt.procWithData = nullptr;
    handle.hookCallbacks();
}

void RARSetProcessDataProc(HANDLE h, PROCESSDATAPROC proc) {
    if (!h) return;
    Handle& handle = *handleOf(h);
    handle.sink.proc = proc;
    handle.sink.procWithData = nullptr;
    handle.hookCallbacks();
}

void RARSetPassword(HANDLE h, char* password) {
    if (!h) return;
    Handle& handle = *handleOf(h);
    // The answer's code is dropped because the function returns nothing, but answer still records
    // the outcome on the handle.
    answer(handle, guarded([&] {
        handle.session.setPassword(password);
        return Status();
    }));
}

int RAROpenFirstVolume(HANDLE h, struct RAROpenArchiveData* data) {
    if (!h || !data) return ERAR_UNKNOWN;
    Handle& handle = *handleOf(h);
    data->CmtState = 0;
    data->CmtSize = 0;
    int rc = answer(handle, guarded([&] {
        ArchiveFacts facts;
        Status s = handle.session.openFirstVolume(CommentBuffer{data->CmtBuf, data->CmtBufSize}, facts);
        if (s.ok()) describe(facts, *data);
        return s;
    }));
    // OpenResult is given the same code the function returns.
    data->OpenResult = static_cast<unsigned>(rc);
    return rc;
}

const char* RARLastMessage(HANDLE h) {
    // The returned text stays valid only until this thread's next RAROpenArchive, which overwrites
    // it.
    if (!h) return openMessage.c_str();
    return handleOf(h)->lastMessage.c_str();
}

int RARLastFailureScope(HANDLE h) {
    if (!h) return RAR_SCOPE_NONE;
    return handleOf(h)->lastScope;
}

int RARCheckPassword(HANDLE h) {
    if (!h) return ERAR_UNKNOWN;
    Handle& handle = *handleOf(h);
    return answer(handle, guarded([&] { return handle.session.checkPassword(); }), true);
}

}  // extern "C"
