/*
 * Implements the shared pieces of the C interface. codeOf turns fault kinds into ERAR codes, and
 * the two callback classes adapt the caller's C callbacks to the engine's DataSink and
 * VolumePrompt. answer records a status's message and scope on the handle before giving its code.
 */
#include "api_handle.h"

#include <algorithm>

namespace unrar::api {

// Cancelled has no code of its own and reports ERAR_UNKNOWN; the return after the switch covers
// values outside the enumeration.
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
        case Fault::Exists: return ERAR_EXISTS;
    }
    return ERAR_UNKNOWN;
}

bool CallbackSink::take(const std::uint8_t* data, std::size_t n) {
    // The callback with the caller's pointer wins when both are set; any negative return stops the
    // entry.
    if (procWithData) return procWithData(userData, data, n) >= 0;
    // The classic signature takes a writable pointer; it gets a view of bytes already written.
    return proc(const_cast<unsigned char*>(data), static_cast<int>(n)) >= 0;
}

int CallbackPrompt::call(const std::string& name, int mode) {
    // The buffer is zeroed and at most its size minus one bytes of the name are copied, so it ends
    // in a NUL; a longer name is cut.
    buf_.fill('\0');
    std::memcpy(buf_.data(), name.data(), std::min(name.size(), buf_.size() - 1));
    int answer = procWithData ? procWithData(userData, buf_.data(), buf_.size(), mode) : proc(buf_.data(), mode);
    // The callback may fill the whole buffer, so its last byte is forced back to NUL before anyone
    // reads it as text.
    buf_.back() = '\0';
    return answer;
}

bool CallbackPrompt::askFor(std::string& name) {
    // Zero or a negative answer gives up; a positive one with an empty buffer looks again under
    // the old name.
    if (call(name, RAR_VOL_ASK) <= 0) return false;
    if (buf_[0] != '\0') name = buf_.data();
    return true;
}

bool CallbackPrompt::opened(const std::string& name) { return call(name, RAR_VOL_NOTIFY) >= 0; }

namespace {

int scopeCode(Scope scope) {
    switch (scope) {
        case Scope::None: return RAR_SCOPE_NONE;
        case Scope::Entry: return RAR_SCOPE_ENTRY;
        case Scope::Target: return RAR_SCOPE_TARGET;
        case Scope::Archive: return RAR_SCOPE_ARCHIVE;
    }
    return RAR_SCOPE_ARCHIVE;
}

}  // namespace

int answer(Handle& h, const Status& status, bool ofEntry) {
    // The scope is set first, so it stands even if storing the message fails.
    h.lastScope = scopeCode(scopeOf(status, ofEntry));
    try {
        // Copying the message can throw; the catch leaves the message empty so nothing escapes to
        // the C caller.
        if (status.ok())
            h.lastMessage.clear();
        else
            h.lastMessage = status.message();
    } catch (...) {
        h.lastMessage.clear();
    }
    return codeOf(status.kind());
}

}  // namespace unrar::api
