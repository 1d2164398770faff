/*
 * Implements the library's C API over global state. Reset queues scripted archives; RAROpenArchive
 * takes the next one into a Session whose address is the handle. Later calls find that Session by
 * address and use up its headers and processes from the front. Every call adds a log line, and
 * each misuse (a closed or unknown handle, a comment buffer other than 65535 bytes) adds another.
 * Scripted callbacks run through the procs the session was given, and their answers are logged and
 * can cut the remaining callbacks short.
 */
#include "fake_unrar.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "unrar.h"

namespace fake {

namespace {
// Sessions are only marked closed, never removed before Reset, so use after close is noticed and
// OpenHandles counts those still open.
struct Session {
    Archive script;
    bool closed = false;
    CHANGEVOLPROC volumeProc = nullptr;
    PROCESSDATAPROC dataProc = nullptr;
    // RARCheckPassword's answer: the archive's value from the open, then each header's after
    // RARReadHeader.
    int check = 0;
    int scope = RAR_SCOPE_NONE;
};

// A scripted scope of 0 or more wins; otherwise the code picks it. For example, ERAR_EWRITE gives
// the target scope, and a code outside the list, such as ERAR_EOPEN, gives the archive scope.
int ScopeOf(const Process& p) {
    if (p.scope >= 0) return p.scope;
    switch (p.code) {
        case 0: return RAR_SCOPE_NONE;
        case ERAR_BAD_DATA:
        case ERAR_WRONG_PASSWORD:
        case ERAR_UNKNOWN_FORMAT:
        case ERAR_ECREATE: return RAR_SCOPE_ENTRY;
        case ERAR_EWRITE: return RAR_SCOPE_TARGET;
        default: return RAR_SCOPE_ARCHIVE;
    }
}

std::vector<std::unique_ptr<Session>> sessions;
std::deque<Archive> pending;
std::vector<std::string> log;
std::vector<char> volumeName;
// Every data callback gets this one 64 KiB buffer; only its address and the scripted size vary.
unsigned char block[65536];

std::string Text(const char* s) { return s == nullptr ? "null" : s; }

Session* Find(HANDLE h, const char* call) {
    for (auto& s : sessions)
        if (s.get() == h) {
            // A closed handle is still returned after the log line, so the call goes on and the
            // test sees both the misuse and its effect.
            if (s->closed) log.push_back(std::string(call) + " on a closed handle");
            return s.get();
        }
    log.push_back(std::string(call) + " on an unknown handle");
    return nullptr;
}

// Accepts only a non-null buffer declared as exactly 65535 bytes; callers log anything else as a
// misuse.
bool CommentBufferOk(const char* buf, unsigned size) { return buf != nullptr && size == 65535; }

void PutComment(const std::string& comment, char* buf, unsigned& size, unsigned& state) {
    state = comment.empty() ? 0 : 1;
    // The size counts the terminating zero: "note" gives CmtSize 5 and state 1. No comment gives 0
    // and 0 and leaves the buffer untouched.
    size = comment.empty() ? 0 : static_cast<unsigned>(comment.size() + 1);
    if (!comment.empty()) std::memcpy(buf, comment.c_str(), comment.size() + 1);
}

// Makes the scripted callbacks the run installed; an answer that gives up ends them.
void Call(Session& s, const std::vector<Callback>& callbacks) {
    for (const auto& c : callbacks) {
        int answer = 0;
        if (c.kind == Callback::Volume) {
            // A callback with no proc installed is skipped without a log line.
            if (s.volumeProc == nullptr) continue;
            // The name is copied with a terminating zero into volumeName, so the proc gets a
            // writable char* and LastVolumeName can show what the proc left there.
            volumeName.assign(c.volume.begin(), c.volume.end());
            volumeName.push_back('\0');
            answer = s.volumeProc(volumeName.data(), c.mode);
            log.push_back("vol(" + c.volume + "," + std::to_string(c.mode) + ")=" + std::to_string(answer));
            // A volume answer of 0 or less drops the remaining callbacks; a data answer does so
            // only at -1, so 0 carries on.
            if (answer <= 0) return;
        } else {
            if (s.dataProc == nullptr) continue;
            answer = s.dataProc(block, c.size);
            log.push_back("data(" + std::to_string(c.size) + ")=" + std::to_string(answer));
            if (answer == -1) return;
        }
    }
}
}  // namespace

// Starts a test from nothing: the sessions, queue, log and last volume name are all cleared or
// replaced.
void Reset(std::deque<Archive> archives) {
    sessions.clear();
    pending = std::move(archives);
    log.clear();
    volumeName.clear();
}

std::vector<std::string>& Log() { return log; }

int OpenHandles() {
    return static_cast<int>(std::count_if(sessions.begin(), sessions.end(), [](auto& s) { return !s->closed; }));
}

// Points into volumeName, which the next volume callback or Reset replaces.
const char* LastVolumeName() { return volumeName.data(); }

}  // namespace fake

using namespace fake;

extern "C" {

HANDLE RAROpenArchive(struct RAROpenArchiveData* d) {
    log.push_back("Open(" + Text(d->ArcName) + "," + std::to_string(d->OpenMode) + ")");
    // A bad buffer is logged and the open goes on.
    if (!CommentBufferOk(d->CmtBuf, d->CmtBufSize)) log.push_back("Open: bad comment buffer");
    Archive script;
    // With the queue empty, a default Archive is used: result 0, a handle, and no headers.
    if (!pending.empty()) {
        script = std::move(pending.front());
        pending.pop_front();
    }
    d->OpenResult = script.openResult;
    d->Flags = script.flags;
    PutComment(script.comment, d->CmtBuf, d->CmtSize, d->CmtState);
    // givesHandle false acts as a failed open: the record is filled but no session is made, so
    // OpenHandles does not change.
    if (!script.givesHandle) return nullptr;
    sessions.push_back(std::make_unique<Session>());
    sessions.back()->check = script.check;
    sessions.back()->script = std::move(script);
    return sessions.back().get();
}

int RARCloseArchive(HANDLE h) {
    log.push_back("Close");
    if (Session* s = Find(h, "Close")) s->closed = true;
    return 0;
}

int RARReadHeader(HANDLE h, struct RARHeaderData* d) {
    log.push_back("ReadHeader");
    Session* s = Find(h, "ReadHeader");
    if (s == nullptr) return ERAR_BAD_ARCHIVE;
    if (!CommentBufferOk(d->CmtBuf, d->CmtBufSize)) log.push_back("ReadHeader: bad comment buffer");
    if (s->script.headers.empty()) return ERAR_END_ARCHIVE;
    Header hd = std::move(s->script.headers.front());
    s->script.headers.pop_front();
    Call(*s, hd.callbacks);
    // Any scripted header code counts as an archive failure until RARProcessFile resets the scope.
    s->scope = hd.code == 0 ? RAR_SCOPE_NONE : RAR_SCOPE_ARCHIVE;
    s->check = hd.check;
    if (hd.code != 0) return hd.code;
    std::memset(d->FileName, 0, sizeof d->FileName);
    // The name is cut to the FileName field; the memset zero-fills the rest.
    std::memcpy(d->FileName, hd.name.data(), std::min(hd.name.size(), sizeof d->FileName));
    d->Flags = hd.flags;
    d->UnpSize = hd.unpSize;
    d->UnpSizeHigh = hd.unpSizeHigh;
    if (CommentBufferOk(d->CmtBuf, d->CmtBufSize)) PutComment(hd.comment, d->CmtBuf, d->CmtSize, d->CmtState);
    return 0;
}

int RARProcessFile(HANDLE h, int op, char* destPath, char* destName) {
    log.push_back("ProcessFile(" + std::to_string(op) + "," + Text(destPath) + "," + Text(destName) + ")");
    Session* s = Find(h, "ProcessFile");
    if (s == nullptr) return ERAR_BAD_ARCHIVE;
    // The scope is cleared before the callbacks run, so a query made inside one sees no failure.
    s->scope = RAR_SCOPE_NONE;
    // With no scripted process left, the call succeeds with 0 and makes no callbacks.
    if (s->script.processes.empty()) return 0;
    Process p = std::move(s->script.processes.front());
    s->script.processes.pop_front();
    Call(*s, p.callbacks);
    s->scope = ScopeOf(p);
    return p.code;
}

void RARSetChangeVolProc(HANDLE h, CHANGEVOLPROC proc) {
    log.push_back("SetChangeVolProc");
    if (Session* s = Find(h, "SetChangeVolProc")) s->volumeProc = proc;
}

void RARSetProcessDataProc(HANDLE h, PROCESSDATAPROC proc) {
    log.push_back("SetProcessDataProc");
    if (Session* s = Find(h, "SetProcessDataProc")) s->dataProc = proc;
}

void RARSetPassword(HANDLE h, char* password) {
    log.push_back("SetPassword(" + Text(password) + ")");
    // The password is only logged; RARCheckPassword answers from the scripted check values.
    Find(h, "SetPassword");
}

int RAROpenFirstVolume(HANDLE h, struct RAROpenArchiveData* d) {
    log.push_back("OpenFirstVolume");
    Session* s = Find(h, "OpenFirstVolume");
    if (s == nullptr) return ERAR_BAD_ARCHIVE;
    // The first-volume script is not used up, so every call replays the same callbacks and result.
    const FirstVolume& first = s->script.firstVolume;
    Call(*s, first.callbacks);
    d->OpenResult = static_cast<unsigned>(first.code);
    // The comment fields are cleared first, so a failing call reports no comment; Flags keeps its
    // old value on failure.
    d->CmtState = 0;
    d->CmtSize = 0;
    if (first.code != 0) return first.code;
    d->Flags = first.flags;
    if (CommentBufferOk(d->CmtBuf, d->CmtBufSize)) PutComment(first.comment, d->CmtBuf, d->CmtSize, d->CmtState);
    return 0;
}

int RARLastFailureScope(HANDLE h) {
    // Not logged like the other calls, so scope queries stay out of the expected sequences; a bad
    // handle still logs its misuse.
    Session* s = Find(h, "LastFailureScope");
    return s == nullptr ? RAR_SCOPE_NONE : s->scope;
}

int RARCheckPassword(HANDLE h) {
    log.push_back("CheckPassword");
    Session* s = Find(h, "CheckPassword");
    return s == nullptr ? ERAR_UNKNOWN : s->check;
}

}  // extern "C"
