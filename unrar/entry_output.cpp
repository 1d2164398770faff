#include "entry_output.h"

#include <algorithm>

#include "write_all.h"

namespace unrar {

EntryOutput::EntryOutput(int fd, PROCESSDATAPROC callback, bool crc, bool hash, std::uint64_t limit)
    : fd_(fd), callback_(callback), wantCrc_(crc), limit_(limit) {
    if (hash) blake_.emplace();
}

bool EntryOutput::write(const std::uint8_t* data, std::size_t n) {
    if (n > limit_ - produced_) return false;
    produced_ += n;
    if (wantCrc_) crc_ = crc32(crc_, data, n);
    if (blake_) blake_->update(data, n);
    if (capture_) capture_->append(reinterpret_cast<const char*>(data), n);
    if (fd_ < 0 && !callback_) return true;
    return blocks_.put(data, n, [this](const std::uint8_t* d, std::size_t k) { return deliver(d, k); });
}

bool EntryOutput::finish() {
    if (blocks_.empty()) return !writeFailed_ && !cancelled_;
    return blocks_.flush([this](const std::uint8_t* d, std::size_t k) { return deliver(d, k); });
}

std::array<std::uint8_t, 32> EntryOutput::hash() { return blake_ ? blake_->final() : std::array<std::uint8_t, 32>{}; }

bool EntryOutput::deliver(const std::uint8_t* data, std::size_t n) {
    if (fd_ >= 0 && !writeAll(fd_, data, n)) {
        writeFailed_ = true;
        return false;
    }
    if (callback_) {
        // The callback's signature takes a writable pointer; it gets a view of bytes already written.
        if (callback_(const_cast<unsigned char*>(data), static_cast<int>(n)) < 0) {
            cancelled_ = true;
            return false;
        }
    }
    return true;
}

}  // namespace unrar
