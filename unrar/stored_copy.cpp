/*
 * Decides when a stored entry is copied by the system, and runs that copy. For each run of the
 * entry's bytes in a volume file, the side thread copies the range into the output file while this
 * thread reads the same span through `in` in kPiece pieces and passes them to `out`, whose file
 * writes are marked as done elsewhere. Each run waits for its side copy before the next run
 * starts.
 */
#include "stored_copy.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "os.h"
#include "stored_decoder.h"

namespace unrar {

namespace {

// Below this a second thread costs more than it saves.
constexpr std::uint64_t kLeast = 1 << 20;
constexpr std::size_t kPiece = StoredDecoder::kChunk;

}  // namespace

bool copiesStored(const Entry& e, const EntryOutput& out) {
    return e.stored() && !e.encrypted && !e.unpackedSizeUnknown && e.unpackedSize >= kLeast && out.file() >= 0 &&
           out.side() != nullptr;
}

Result copyStored(EntryInput& input, PackedInput& in, EntryOutput& out, std::uint64_t size) {
    out.fileWrittenElsewhere();
    auto piece = std::make_unique_for_overwrite<std::uint8_t[]>(kPiece);
    SideThread& side = *out.side();
    std::uint64_t left = size;
    while (left > 0) {
        EntryInput::FileRun run = input.nextRun();
        if (run.size == 0) {
            // The data ends early; reading records why (a short volume, a missing one).
            in.read(piece.get(), 1);
            return Result::BadData;
        }
        // n caps the run at what the entry still needs: a 5 MiB run with 3 MiB left copies 3 MiB.
        std::uint64_t n = std::min(run.size, left);
        std::atomic<bool> stop{false};
        std::uint64_t copied = 0;
        int copyError = 0;
        side.start([&] {
            copied = os::copyRange(run.fd, run.offset, out.file(), n, stop);
            copyError = copied != n ? os::lastSystemError() : 0;
        });
        Result r = Result::Ok;
        for (std::uint64_t done = 0; done < n && r == Result::Ok; done += kPiece) {
            std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n - done, kPiece));
            if (in.read(piece.get(), want) != want) r = Result::BadData;
            else if (!out.write(piece.get(), want)) r = Result::Aborted;
        }
        // The lambda refers to this loop's locals, so the side copy is asked to stop and is waited
        // for before any return.
        if (r != Result::Ok) stop.store(true, std::memory_order_relaxed);
        side.wait();
        if (r != Result::Ok) return r;
        if (copied != n) {
            out.copyFailed(copyError);
            return Result::Aborted;
        }
        left -= n;
    }
    return Result::Ok;
}

}  // namespace unrar
