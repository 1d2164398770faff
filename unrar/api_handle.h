// What the C functions share: the handle behind a HANDLE (its session, the caller's callbacks as
// the engine's hooks, the last message), statuses turned into codes, and the guard that keeps
// exceptions from reaching C.
#pragma once

#include <array>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "session.h"
#include "unrar.h"

namespace unrar::api {

int codeOf(Fault kind);

// The process-data callback, classic or with the caller's pointer, as the engine's data sink.
class CallbackSink : public DataSink {
public:
    PROCESSDATAPROC proc = nullptr;
    RARDataCallback procWithData = nullptr;
    void* userData = nullptr;
    bool take(const std::uint8_t* data, std::size_t n) override;
    bool installed() const { return proc || procWithData; }
};

// The change-volume callback, classic or with the caller's pointer, as the engine's volume prompt;
// it may write a new name into the buffer it is given.
class CallbackPrompt : public VolumePrompt {
public:
    CHANGEVOLPROC proc = nullptr;
    RARVolumeCallback procWithData = nullptr;
    void* userData = nullptr;
    bool askFor(std::string& name) override;
    bool opened(const std::string& name) override;
    bool installed() const { return proc || procWithData; }

private:
    int call(const std::string& name, int mode);
    std::array<char, RAR_VOLNAME_SIZE> buf_{};
};

struct Handle {
    explicit Handle(OpenMode mode) : session(mode) {}
    Session session;
    CallbackSink sink;
    CallbackPrompt prompt;
    std::string lastMessage;
    int lastScope = RAR_SCOPE_NONE;
    // What RARGetEntryInfo hands out for the current entry.
    std::string infoName, infoVolume, infoLinkTarget;

    // Tells the session which of the callbacks are installed.
    void hookCallbacks() {
        session.setVolumePrompt(prompt.installed() ? &prompt : nullptr);
        session.setDataSink(sink.installed() ? &sink : nullptr);
    }
};

inline Handle* handleOf(HANDLE h) { return static_cast<Handle*>(h); }

// Keeps the status's message and scope on the handle and gives its code; ofEntry: the call
// processed one entry.
int answer(Handle& h, const Status& status, bool ofEntry = false);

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

}  // namespace unrar::api
