// What the engine says of an operation: its kind (which the C API turns into a code), a few words
// naming what failed, and where: the archive offset of the header or data, and the entry.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace unrar {

enum class Fault {
    None,
    EndOfArchive,
    NoMemory,
    BadData,
    BadArchive,
    UnknownFormat,
    Open,
    Create,
    Close,
    Read,
    Write,
    SmallBuffer,
    Unknown,
    WrongPassword,
    Cancelled,  // the caller's data callback asked to stop
    Exists,     // the entry's name exists and the caller asked to keep what is there
};

class Status {
public:
    Status() = default;
    // With the kind's own words ("bad data", "cannot create" ...).
    Status(Fault kind) : kind_(kind) {}  // NOLINT: a bare kind reads as its status
    Status(Fault kind, std::string what);
    // A fault the system reported: `what`, then the system's own words for its error number (0:
    // none to add).
    Status(Fault kind, std::string what, int systemError);
    // A success is passed along with every entry, so only a fault carries its details.
    Status(const Status& other) : kind_(other.kind_), target_(other.target_) {
        if (other.detail_) copyDetail(*other.detail_);
    }
    Status& operator=(const Status& other);
    Status(Status&&) noexcept = default;
    Status& operator=(Status&&) noexcept = default;
    ~Status() = default;

    bool ok() const { return kind_ == Fault::None; }
    Fault kind() const { return kind_; }
    bool operator==(Fault kind) const { return kind_ == kind; }

    // The archive offset where it applies: `place` is what lies there ("header", "data").
    // The first place given stays: it is the innermost.
    Status& at(const char* place, std::uint64_t offset);
    // The entry it applies to; the first one given stays. A success names none.
    Status& in(const std::string& entry) {
        if (!ok()) nameEntry(entry);
        return *this;
    }

    // The failure lies with the destination as a whole, not with the entry: every further entry
    // would fail alike (a read-only or full file system, a destination this process may not write).
    Status& ofTarget() {
        if (!ok()) target_ = true;
        return *this;
    }
    bool targetFault() const { return target_; }

    const std::string& entry() const;
    std::optional<std::uint64_t> offset() const;
    // The system's error number behind the fault (os::lastSystemError()); 0 when none.
    int systemError() const;
    // "a.txt: data at offset 1234: bad Huffman table"; "" when ok.
    std::string message() const;

private:
    struct Detail {
        std::string what;
        const char* place = nullptr;
        std::optional<std::uint64_t> offset;
        std::string entry;
        int systemError = 0;
    };
    Detail& detail();
    void copyDetail(const Detail& from);
    void nameEntry(const std::string& entry);

    Fault kind_ = Fault::None;
    bool target_ = false;
    std::unique_ptr<Detail> detail_;
};

// The kind's own words.
const char* faultText(Fault kind);

// How far a failure reaches, which decides whether a run can go on after it: only the entry
// (damaged or wrong-password data, a packing this library does not know, a name that cannot be
// made), the destination (every further entry would fail alike), or the archive.
enum class Scope { None, Entry, Target, Archive };
// ofEntry: the failure came from processing one entry, not from reading the archive's headers.
Scope scopeOf(const Status& status, bool ofEntry);

}  // namespace unrar
