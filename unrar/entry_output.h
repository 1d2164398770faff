// Where an entry's unpacked bytes go: its checksums, an optional file, and the process-data
// caller's data sink in blocks of 64 KiB to 4 MiB (only an entry's last block may be shorter).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "caller_hooks.h"
#include "checksum.h"
#include "decoder.h"
#include "side_thread.h"

namespace unrar {

class EntryOutput : public UnpackedOutput {
public:
    static constexpr std::size_t kMinBlock = 64 << 10;
    static constexpr std::size_t kMaxBlock = 4 << 20;

    // fd < 0: nothing is written. limit: bytes the entry may produce (more is bad data).
    EntryOutput(int fd, DataSink* sink, bool crc, bool hash, std::uint64_t limit);

    bool write(const std::uint8_t* data, std::size_t n) override;
    // Delivers what is still pending; false when that fails.
    bool finish();
    // Keeps a copy of the bytes as well (a link's target; bounded by the limit).
    void captureInto(std::string* copy) { capture_ = copy; }
    // Checksums large pieces on `side` while they are being written to the file.
    void sumBeside(SideThread* side) { side_ = side; }

    std::uint32_t crc() const { return crc_; }
    std::array<std::uint8_t, 32> hash();
    std::uint64_t produced() const { return produced_; }
    bool writeFailed() const { return writeFailed_; }
    bool cancelled() const { return cancelled_; }

private:
    // Pieces from this size on are worth a hand-over to the side thread.
    static constexpr std::size_t kSideMin = 128 << 10;

    void sum(const std::uint8_t* data, std::size_t n);
    bool writeBlocks(const std::uint8_t* data, std::size_t n);
    bool deliver(const std::uint8_t* data, std::size_t n);

    int fd_;
    DataSink* sink_;
    bool wantCrc_;
    std::optional<Blake2sp> blake_;
    std::uint64_t limit_;
    std::uint32_t crc_ = 0;
    std::uint64_t produced_ = 0;
    std::vector<std::uint8_t> pending_;
    std::string* capture_ = nullptr;
    SideThread* side_ = nullptr;
    bool sideBusy_ = false;  // the side thread is summing [sideData_, sideData_ + sideSize_)
    const std::uint8_t* sideData_ = nullptr;
    std::size_t sideSize_ = 0;
    bool writeFailed_ = false;
    bool cancelled_ = false;
};

}  // namespace unrar
