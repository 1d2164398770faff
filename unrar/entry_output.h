// Where an entry's unpacked bytes go: its checksums, an optional file, and the process-data
// callback in blocks of 64 KiB to 4 MiB (only an entry's last block may be shorter).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "block_gatherer.h"
#include "checksum.h"
#include "decoder.h"
#include "unrar.h"

namespace unrar {

class EntryOutput : public UnpackedOutput {
public:
    static constexpr std::size_t kMinBlock = 64 << 10;
    static constexpr std::size_t kMaxBlock = 4 << 20;

    // fd < 0: nothing is written. limit: bytes the entry may produce (more is bad data).
    EntryOutput(int fd, PROCESSDATAPROC callback, bool crc, bool hash, std::uint64_t limit);

    bool write(const std::uint8_t* data, std::size_t n) override;
    // Delivers what is still pending; false when that fails.
    bool finish();
    // Keeps a copy of the bytes as well (a link's target; bounded by the limit).
    void captureInto(std::string* copy) { capture_ = copy; }

    std::uint32_t crc() const { return crc_; }
    std::array<std::uint8_t, 32> hash();
    std::uint64_t produced() const { return produced_; }
    bool writeFailed() const { return writeFailed_; }
    bool cancelled() const { return cancelled_; }

private:
    bool deliver(const std::uint8_t* data, std::size_t n);

    int fd_;
    PROCESSDATAPROC callback_;
    bool wantCrc_;
    std::optional<Blake2sp> blake_;
    std::uint64_t limit_;
    std::uint32_t crc_ = 0;
    std::uint64_t produced_ = 0;
    BlockGatherer blocks_{kMinBlock, kMaxBlock};
    std::string* capture_ = nullptr;
    bool writeFailed_ = false;
    bool cancelled_ = false;
};

}  // namespace unrar
