// The C functions of unrar.h over the archive session: the records filled, the callbacks wrapped
// as the engine's hooks, statuses turned into codes. No exception leaves a function here.
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "entry_names.h"
#include "os.h"
#include "session.h"
#include "unrar.h"

using unrar::ArchiveFacts;
using unrar::CommentBuffer;
using unrar::CommentResult;
using unrar::Fault;
using unrar::Session;
using unrar::Status;

namespace {

int codeOf(Fault kind) {
    switch (kind) {
        case Fault::None: return ERAR_SUCCESS;
        case Fault::EndOfArchive: return ERAR_END_ARCHIVE;
        case Fault::NoMemory: return ERAR_NO_MEMORY;
        case Fault::BadData: return ERAR_BAD_DATA;
        case Fault::BadArchive: return ERAR_BAD_ARCHIVE;
        case Fault::UnknownFormat: return ERAR_UNKNOWN_FORMAT;
        case Fault::Open: return ERAR_EOPEN;
        case Fault::Create: return ERAR_ECREATE;
        case Fault::Close: return ERAR_ECLOSE;
        case Fault::Read: return ERAR_EREAD;
        case Fault::Write: return ERAR_EWRITE;
        case Fault::SmallBuffer: return ERAR_SMALL_BUF;
        case Fault::Unknown: return ERAR_UNKNOWN;
        case Fault::WrongPassword: return ERAR_WRONG_PASSWORD;
        case Fault::Cancelled: return ERAR_UNKNOWN;
    }
    return ERAR_UNKNOWN;
}

// The process-data callback as the engine's data sink.
class CallbackSink : public unrar::DataSink {
public:
    PROCESSDATAPROC proc = nullptr;
    bool take(const std::uint8_t* data, std::size_t n) override {
        // The callback's signature takes a writable pointer; it gets a view of bytes already written.
        return proc(const_cast<unsigned char*>(data), static_cast<int>(n)) >= 0;
    }
};

// The change-volume callback as the engine's volume prompt; it may write a new name into the
// buffer it is given.
class CallbackPrompt : public unrar::VolumePrompt {
public:
    CHANGEVOLPROC proc = nullptr;
    bool askFor(std::string& name) override {
        fill(name);
        if (proc(buf_.data(), RAR_VOL_ASK) <= 0) return false;
        buf_.back() = '\0';
        if (buf_[0] != '\0') name = buf_.data();
        return true;
    }
    bool opened(const std::string& name) override {
        fill(name);
        return proc(buf_.data(), RAR_VOL_NOTIFY) >= 0;
    }

private:
    void fill(const std::string& name) {
        buf_.fill('\0');
        std::memcpy(buf_.data(), name.data(), std::min(name.size(), buf_.size() - 1));
    }
    std::array<char, 4096> buf_{};
};

struct Handle {
    explicit Handle(unrar::OpenMode mode) : session(mode) {}
    Session session;
    CallbackSink sink;
    CallbackPrompt prompt;
    std::string lastMessage;
    int lastScope = RAR_SCOPE_NONE;
};

Handle* handleOf(HANDLE h) { return static_cast<Handle*>(h); }

int scopeCode(unrar::Scope scope) {
    switch (scope) {
        case unrar::Scope::None: return RAR_SCOPE_NONE;
        case unrar::Scope::Entry: return RAR_SCOPE_ENTRY;
        case unrar::Scope::Target: return RAR_SCOPE_TARGET;
        case unrar::Scope::Archive: return RAR_SCOPE_ARCHIVE;
    }
    return RAR_SCOPE_ARCHIVE;
}

// Keeps the status's message and scope on the handle and gives its code; ofEntry: the call
// processed one entry.
int answer(Handle& h, const Status& status, bool ofEntry = false) {
    h.lastScope = scopeCode(unrar::scopeOf(status, ofEntry));
    try {
        if (status.ok())
            h.lastMessage.clear();
        else
            h.lastMessage = status.message();
    } catch (...) {
        h.lastMessage.clear();
    }
    return codeOf(status.kind());
}

// Runs one call of the engine: whatever it throws becomes a status (the caller is C and cannot
// take an exception, whether ours or one thrown through us by a callback).
template <class Call>
Status guarded(Call call) {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return Fault::NoMemory;
    } catch (const std::exception& e) {
        return Status(Fault::Unknown, e.what());
    } catch (...) {
        return Status(Fault::Unknown, "unexpected exception");
    }
}

unsigned commentState(const CommentResult& r) {
    if (!r.tried) return 0;
    return r.status.ok() ? 1u : static_cast<unsigned>(codeOf(r.status.kind()));
}

void describe(const ArchiveFacts& f, RAROpenArchiveData& data) {
    data.CmtState = commentState(f.comment);
    data.CmtSize = f.comment.size;
    data.Flags = (f.volume ? RAR_ARCHIVE_VOLUME : 0u) | (f.firstVolume ? RAR_ARCHIVE_FIRST_VOLUME : 0u) |
                 (f.encryptedHeaders ? RAR_ARCHIVE_ENCRYPTED_HEADERS : 0u) | (f.solid ? RAR_ARCHIVE_SOLID : 0u) |
                 (f.hasComment ? RAR_ARCHIVE_COMMENT : 0u);
}

void fillHeader(const Session& s, const CommentResult& comment, RARHeaderData& d) {
    const unrar::Entry& e = s.entry();
    unrar::copyUtf8Cut(s.volumeName(), d.ArcName, sizeof d.ArcName);
    unrar::copyUtf8Cut(e.name, d.FileName, sizeof d.FileName);
    d.Flags = (e.splitBefore ? RHDF_SPLITBEFORE : 0u) | (e.splitAfter ? RHDF_SPLITAFTER : 0u) |
              (e.encrypted ? RHDF_ENCRYPTED : 0u) | (e.solid ? RHDF_SOLID : 0u) |
              (e.directory ? RHDF_DIRECTORY : 0u);
    d.PackSize = static_cast<unsigned>(e.packSize);
    d.PackSizeHigh = static_cast<unsigned>(e.packSize >> 32);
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

}  // namespace

extern "C" {

HANDLE RAROpenArchive(struct RAROpenArchiveData* data) {
    if (!data) return nullptr;
    data->CmtState = 0;
    data->CmtSize = 0;
    data->Flags = 0;
    const auto mode = data->OpenMode == RAR_OM_EXTRACT ? unrar::OpenMode::Extract : unrar::OpenMode::List;
    auto* h = new (std::nothrow) Handle(mode);
    if (!h) {
        data->OpenResult = ERAR_NO_MEMORY;
        return nullptr;
    }
    Status rc = guarded([&] {
        if (!data->ArcName) return Status(Fault::Open, "no archive name");
        ArchiveFacts facts;
        Status s = h->session.open(data->ArcName, CommentBuffer{data->CmtBuf, data->CmtBufSize}, facts);
        if (s.ok()) describe(facts, *data);
        return s;
    });
    data->OpenResult = static_cast<unsigned>(codeOf(rc.kind()));
    if (!rc.ok()) {
        delete h;
        return nullptr;
    }
    return h;
}

int RARCloseArchive(HANDLE h) {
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
    const auto op = operation == RAR_EXTRACT ? unrar::Operation::Extract
                    : operation == RAR_TEST  ? unrar::Operation::Test
                                             : unrar::Operation::Skip;
    return answer(handle, guarded([&] { return handle.session.processFile(op, destPath, destName); }), true);
}

void RARSetChangeVolProc(HANDLE h, CHANGEVOLPROC proc) {
    if (!h) return;
    Handle& handle = *handleOf(h);
    handle.prompt.proc = proc;
    handle.session.setVolumePrompt(proc ? &handle.prompt : nullptr);
}

void RARSetProcessDataProc(HANDLE h, PROCESSDATAPROC proc) {
    if (!h) return;
    Handle& handle = *handleOf(h);
    handle.sink.proc = proc;
    handle.session.setDataSink(proc ? &handle.sink : nullptr);
}

void RARSetPassword(HANDLE h, char* password) {
    if (!h) return;
    Handle& handle = *handleOf(h);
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
    data->OpenResult = static_cast<unsigned>(rc);
    return rc;
}

const char* RARLastMessage(HANDLE h) {
    if (!h) return "";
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

void RARRemovePartialFilesOnSignals(void) {
    try {
        unrar::os::removeUnfinishedOnSignals();
    } catch (...) {
        // Nothing taken over: the signals keep their default action.
    }
}

}  // extern "C"
