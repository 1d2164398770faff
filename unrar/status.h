// What the engine says of an operation: its kind (which the C API turns into a code), a few words
// naming what failed, and where: the archive offset of the header or data, and the entry.
#pragma once

#include <cstdint>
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
};

class Status {
public:
    Status() = default;
    // With the kind's own words ("bad data", "cannot create" ...).
    Status(Fault kind) : kind_(kind) {}  // NOLINT: a bare kind reads as its status
    Status(Fault kind, std::string what) : kind_(kind), what_(std::move(what)) {}

    bool ok() const { return kind_ == Fault::None; }
    Fault kind() const { return kind_; }
    bool operator==(Fault kind) const { return kind_ == kind; }

    // The archive offset where it applies: `place` is what lies there ("header", "data").
    // The first place given stays: it is the innermost.
    Status& at(const char* place, std::uint64_t offset);
    // The entry it applies to; the first one given stays.
    Status& in(const std::string& entry);

    const std::string& entry() const { return entry_; }
    std::optional<std::uint64_t> offset() const { return offset_; }
    // "a.txt: data at offset 1234: bad Huffman table"; "" when ok.
    std::string message() const;

private:
    Fault kind_ = Fault::None;
    std::string what_;
    const char* place_ = nullptr;
    std::optional<std::uint64_t> offset_;
    std::string entry_;
};

// The kind's own words.
const char* faultText(Fault kind);

}  // namespace unrar
