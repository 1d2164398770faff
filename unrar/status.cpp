#include "status.h"

namespace unrar {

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
    }
    return "unknown error";
}

Status& Status::at(const char* place, std::uint64_t offset) {
    if (!offset_) {
        place_ = place;
        offset_ = offset;
    }
    return *this;
}

Status& Status::in(const std::string& entry) {
    if (entry_.empty()) entry_ = entry;
    return *this;
}

std::string Status::message() const {
    if (ok()) return "";
    std::string text;
    if (!entry_.empty()) text += entry_ + ": ";
    if (offset_) text += std::string(place_) + " at offset " + std::to_string(*offset_) + ": ";
    text += what_.empty() ? faultText(kind_) : what_;
    return text;
}

}  // namespace unrar
