// Where an entry's unpacked bytes go: its checksums, an optional file, and the process-data
// caller's data sink in blocks of 64 KiB to 4 MiB (only an entry's last block may be shorter).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "block_gatherer.h"
#include "caller_hooks.h"
#include "checksum.h"
#include "decoder.h"
#include "side_thread.h"

namespace unrar {

// Where an entry's bytes go and what is summed of them.
struct OutputOptions {
    int fd = -1;                       // the file written; -1: none
    DataSink* sink = nullptr;          // the caller's hook for the bytes
    bool crc = false;                  // CRC-32 of the bytes
    bool hash = false;                 // BLAKE2sp of the bytes
    std::uint64_t limit = UINT64_MAX;  // bytes the entry may produce (more is bad data)
    std::string* capture = nullptr;    // a copy of the bytes as well (a link's target)
    SideThread* side = nullptr;        // sums large pieces while they are written; copies stored files
};

class EntryOutput : public UnpackedOutput {
public:
    static constexpr std::size_t kMinBlock = 64 << 10;
    static constexpr std::size_t kMaxBlock = 4 << 20;

    explicit EntryOutput(const OutputOptions& options);

    bool write(const std::uint8_t* data, std::size_t n) override;
    // Delivers what is still pending; false when that fails.
    bool finish();

    // The file being written (-1: none) and the thread beside, for a copy the system makes.
    int file() const { return fd_; }
    SideThread* side() const { return side_; }
    // From here on the file is written elsewhere: write() sums the bytes and hands them to the
    // sink only. Before the first write; a failed copy is then reported through copyFailed().
    void fileWrittenElsewhere() { fileElsewhere_ = true; }
    void copyFailed(int systemError) {
        writeFailed_ = true;
        writeError_ = systemError;
    }

    std::uint32_t crc() const { return crc_; }
    std::array<std::uint8_t, 32> hash();
    std::uint64_t produced() const { return produced_; }
    bool writeFailed() const { return writeFailed_; }
    // The system's error number of the failed write; 0 when it told none.
    int writeError() const { return writeError_; }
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
    BlockGatherer blocks_{kMinBlock, kMaxBlock};
    std::string* capture_ = nullptr;
    SideThread* side_ = nullptr;
    bool sideBusy_ = false;  // the side thread is summing [sideData_, sideData_ + sideSize_)
    const std::uint8_t* sideData_ = nullptr;
    std::size_t sideSize_ = 0;
    bool fileElsewhere_ = false;
    bool writeFailed_ = false;
    int writeError_ = 0;
    bool cancelled_ = false;
};

}  // namespace unrar
