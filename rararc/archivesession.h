// The pieces a run holds for its duration: its records, the library handle, closed exactly once,
// the run's password, and the claim on ActiveArchive.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "rararc.h"
#include "unrar.h"

namespace rararc {

// One run's records, allocated once and reused for every entry; the comment record's text is the
// comment buffer of the open record and the header record alike.
struct RunRecords {
    RAROpenArchiveData open{};
    RARHeaderData header{};
    TComment comment{};
};

class ArchiveHandle {
public:
    ArchiveHandle() = default;
    ~ArchiveHandle() { Close(); }
    ArchiveHandle(const ArchiveHandle&) = delete;
    ArchiveHandle& operator=(const ArchiveHandle&) = delete;

    HANDLE Get() const { return handle_; }
    void Reset(HANDLE Handle) {
        Close();
        handle_ = Handle;
    }
    void Close() {
        if (handle_ != nullptr) RARCloseArchive(std::exchange(handle_, nullptr));
    }

private:
    HANDLE handle_ = nullptr;
};

// What one run keeps from its open to its return.
struct RunState {
    std::unique_ptr<RunRecords> records = std::make_unique<RunRecords>();
    std::string arcName;  // the open record points into it
    ArchiveHandle handle;
    std::string password;  // empty at the start; the handlers' last answer afterwards
    bool askedAgain = false;  // OnWrongPassword has been raised in this run
};

// Points ActiveArchive at the running component. A run nested in a handler of another run gives
// ActiveArchive back on return, so the outer run's callbacks reach the outer component again; an
// outermost run leaves it pointing at its component.
class ActiveRun {
public:
    explicit ActiveRun(TRAR* Archive);
    ~ActiveRun();
    ActiveRun(const ActiveRun&) = delete;
    ActiveRun& operator=(const ActiveRun&) = delete;

private:
    TRAR* previous_;
    bool nested_;
};

}  // namespace rararc
