/*
 * Takes each piece of an entry's unpacked bytes and counts it against the limit. It optionally
 * keeps a copy, sums it into CRC-32 and/or BLAKE2sp, and passes it through a BlockGatherer. The
 * gatherer hands blocks to deliver(), which writes the file and then calls the sink. A large piece
 * bound for the file is summed on the side thread while it is written. deliver() waits for that
 * summing before the sink sees any bytes. finish() delivers what the gatherer still holds.
 */
#include "entry_output.h"

#include <algorithm>

#include "write_all.h"

namespace unrar {

EntryOutput::EntryOutput(const OutputOptions& o)
    : fd_(o.fd), sink_(o.sink), wantCrc_(o.crc), limit_(o.limit), capture_(o.capture), side_(o.side) {
    if (o.hash) blake_.emplace();
}

void EntryOutput::sum(const std::uint8_t* data, std::size_t n) {
    if (wantCrc_) crc_ = crc32(crc_, data, n);
    if (blake_) blake_->update(data, n);
}

bool EntryOutput::write(const std::uint8_t* data, std::size_t n) {
    // Written as a subtraction so it cannot overflow; produced_ never exceeds limit_.
    if (n > limit_ - produced_) return false;
    produced_ += n;
    if (capture_) capture_->append(reinterpret_cast<const char*>(data), n);
    if (side_ && fd_ >= 0 && !fileElsewhere_ && n >= kSideMin) {
        // The checksums on the side thread while the file takes the same bytes.
        sideData_ = data;
        sideSize_ = n;
        side_->start([this] { sum(sideData_, sideSize_); });
        sideBusy_ = true;
        bool ok = writeBlocks(data, n);
        side_->wait();
        sideBusy_ = false;
        return ok;
    }
    sum(data, n);
    // With neither a file of its own nor a sink, summing is all there is to do.
    if ((fd_ < 0 || fileElsewhere_) && !sink_) return true;
    return writeBlocks(data, n);
}

bool EntryOutput::writeBlocks(const std::uint8_t* data, std::size_t n) {
    return blocks_.put(data, n, [this](const std::uint8_t* d, std::size_t k) { return deliver(d, k); });
}

bool EntryOutput::finish() {
    // With nothing pending, only earlier failures decide the result.
    if (blocks_.empty()) return !writeFailed_ && !cancelled_;
    return blocks_.flush([this](const std::uint8_t* d, std::size_t k) { return deliver(d, k); });
}

std::array<std::uint8_t, 32> EntryOutput::hash() {
    return blake_ ? blake_->final() : std::array<std::uint8_t, 32>{};
}

bool EntryOutput::deliver(const std::uint8_t* data, std::size_t n) {
    // The file comes first: a failed write returns before the sink sees the block.
    if (fd_ >= 0 && !fileElsewhere_ && !writeAll(fd_, data, n)) {
        writeFailed_ = true;
        writeError_ = os::lastSystemError();
        return false;
    }
    if (sink_) {
        // The caller may look at the bytes only once they are summed.
        if (sideBusy_) {
            side_->wait();
            sideBusy_ = false;
        }
        if (!sink_->take(data, n)) {
            cancelled_ = true;
            return false;
        }
    }
    return true;
}

}  // namespace unrar
