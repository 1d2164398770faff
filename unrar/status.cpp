/*
 * A Status carries a Fault kind and a target flag, and a Detail on the heap only when there is
 * more to say: text, a system error, an entry name, and an offset with its place. faultText gives
 * the stock wording, scopeOf sorts a failure by what it spoils, and message joins the pieces.
 */
#include "status.h"

#include "os.h"

namespace unrar {

// Gives "" for None; the return after the switch covers values outside the enum.
const char* faultText(Fault kind) {
    switch (kind) {
        case Fault::None: return "";
        case Fault::EndOfArchive: return "end of archive";
        case Fault::NoMemory: return "not enough memory";
        case Fault::BadData: return "bad data";
        case Fault::BadArchive: return "not a RAR archive";
        case Fault::UnknownFormat: return "unknown format";
        case Fault::Open: return "cannot open volume";
        case Fault::Create: return "cannot create";
        case Fault::Close: return "cannot close";
        case Fault::Read: return "read error";
        case Fault::Write: return "write error";
        case Fault::SmallBuffer: return "buffer too small";
        case Fault::Unknown: return "unknown error";
        case Fault::WrongPassword: return "wrong password";
        case Fault::Cancelled: return "cancelled";
        case Fault::Exists: return "exists";
    }
    return "unknown error";
}

// Target faults are sorted first, and a failure that is not tied to an entry is the archive's.
// Inside an entry only the kinds listed below are the entry's own; all others, such as Read or
// Open, count as the archive's.
Scope scopeOf(const Status& status, bool ofEntry) {
    if (status.ok()) return Scope::None;
    // A write that fails is the destination's: the bytes were there to be written.
    if (status.targetFault() || status.kind() == Fault::Write) return Scope::Target;
    if (!ofEntry) return Scope::Archive;
    switch (status.kind()) {
        case Fault::BadData:
        case Fault::WrongPassword:
        case Fault::UnknownFormat:
        case Fault::Create:
        case Fault::Exists: return Scope::Entry;
        default: return Scope::Archive;
    }
}

Status::Status(Fault kind, std::string what) : kind_(kind) {
    detail().what = std::move(what);
}

Status::Status(Fault kind, std::string what, int systemError) : kind_(kind) {
    // 0: the call failed without a system error (a copy that was stopped): nothing to add.
    detail().what = systemError != 0 ? std::move(what) + ": " + os::systemErrorText(systemError) : std::move(what);
    detail_->systemError = systemError;
}

void Status::copyDetail(const Detail& from) {
    detail_ = std::make_unique<Detail>(from);
}

// Copies the kind and the target flag and makes a fresh copy of any detail, so two statuses never
// share one Detail.
Status& Status::operator=(const Status& other) {
    if (this != &other) {
        kind_ = other.kind_;
        target_ = other.target_;
        detail_.reset();
        if (other.detail_) copyDetail(*other.detail_);
    }
    return *this;
}

// The detail is created on first use, so a Status with nothing more to say costs no allocation.
Status::Detail& Status::detail() {
    if (!detail_) detail_ = std::make_unique<Detail>();
    return *detail_;
}

Status& Status::at(const char* place, std::uint64_t offset) {
    // The first offset recorded is kept: a later at() call does not replace the place where the
    // fault was first noted.
    if (!detail().offset) {
        detail_->place = place;
        detail_->offset = offset;
    }
    return *this;
}

void Status::nameEntry(const std::string& entry) {
    // Likewise, the first entry name given is kept.
    if (detail().entry.empty()) detail_->entry = entry;
}

const std::string& Status::entry() const {
    // A static empty string lets a reference be returned even when there is no detail.
    static const std::string none;
    return detail_ ? detail_->entry : none;
}

std::optional<std::uint64_t> Status::offset() const {
    return detail_ ? detail_->offset : std::nullopt;
}

int Status::systemError() const { return detail_ ? detail_->systemError : 0; }

std::string Status::message() const {
    if (ok()) return "";
    std::string text;
    const Detail none;
    const Detail& d = detail_ ? *detail_ : none;
    if (!d.entry.empty()) text += d.entry + ": ";
    // With entry "a.txt", place "header", offset 512 and no text, the message is "a.txt: header at
    // offset 512: " followed by the fault's stock text.
    if (d.offset) text += std::string(d.place) + " at offset " + std::to_string(*d.offset) + ": ";
    text += d.what.empty() ? faultText(kind_) : d.what;
    return text;
}

}  // namespace unrar
