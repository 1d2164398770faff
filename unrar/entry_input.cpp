/*
 * Serves one entry's packed bytes as one stream across the volumes of a set. start() takes the
 * part described by the first header, and read() copies from the open volume until that part's
 * data is used up. continuePart() then opens the next volume and finds the header that carries the
 * entry on. The first failure is kept in error_ and stops all further reading, so a decoder sees
 * only a short read. open() gives the decoder the Parts adapter itself, or a decryptor's wrapper
 * around it.
 */
#include "entry_input.h"

#include <algorithm>

namespace unrar {

// first_ points into the caller's Block, so that Block must stay put until the entry is done. The
// previous entry's error and decryptor are cleared here.
void EntryInput::start(const Block& first) {
    first_ = &first.entry;
    part_ = first.entry;
    packed_ = first.entry.packSize;
    pos_ = first.dataPosition;
    left_ = first.dataSize;
    error_ = Status();
    plain_.reset();
    decryptor_.reset();
}

PackedInput* EntryInput::open(Status& error) {
    // plain_ is released before decryptor_, the object whose wrap() made it.
    plain_.reset();
    decryptor_.reset();
    if (!first_->encrypted) return &parts_;
    if (password_.empty()) {
        error = Status(Fault::BadData, "encrypted and no password set");
        return nullptr;
    }
    decryptor_ = makeEntryDecryptor(first_->crypt, password_.view(), keys_, error);
    if (!decryptor_) return nullptr;
    plain_ = decryptor_->wrap(parts_);
    return plain_.get();
}

// Only a file header marked split-before with the same name continues the entry. Other block kinds
// before it are passed over. Another file header, an end block or the volume's end all mean the
// set is broken.
Status EntryInput::continuePart() {
    Status rc = volumes_.openNext();
    if (!rc.ok()) return rc;
    const Status missing(Fault::BadData, "volume " + volumes_.name() + " does not continue the entry");
    for (;;) {
        Block b;
        rc = volumes_.nextBlock(b);
        // The archive's end is reported as the entry's missing continuation; other faults pass
        // through as they are.
        if (!rc.ok()) return rc == Fault::EndOfArchive ? missing : rc;
        if (b.kind == BlockKind::End) return missing;
        if (b.kind != BlockKind::File) continue;
        if (!b.entry.splitBefore || b.entry.name != first_->name) return missing;
        part_ = b.entry;
        packed_ += b.entry.packSize;
        pos_ = b.dataPosition;
        left_ = b.dataSize;
        return {};
    }
}

// Walks every remaining part, so part_ ends as the last header, which holds the whole entry's
// checksums.
const Status& EntryInput::skipRest() {
    while (part_.splitAfter && error_.ok()) error_ = continuePart();
    left_ = 0;
    return error_;
}

EntryInput::FileRun EntryInput::nextRun() {
    while (left_ == 0 && part_.splitAfter && error_.ok()) error_ = continuePart();
    if (!error_.ok()) return {};
    // The run is capped by what the file really holds. A short volume thus gives a shorter run,
    // and read() then reports the cut.
    return {volumes_.file().fd(), pos_, std::min(left_, leftInFile())};
}

// At left_ 0 with no split-after, the entry has ended. A short read of the volume records an error
// with its offset and ends the loop.
std::size_t EntryInput::read(std::uint8_t* dst, std::size_t n) {
    std::size_t done = 0;
    while (done < n && error_.ok()) {
        if (left_ == 0) {
            if (!part_.splitAfter) break;
            error_ = continuePart();
            continue;
        }
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n - done, left_));
        std::size_t got = volumes_.file().read(pos_, dst + done, want);
        done += got;
        pos_ += got;
        left_ -= got;
        if (got < want) error_ = Status(Fault::BadData, "volume ends inside the entry's data").at("data", pos_);
    }
    return done;
}

std::uint64_t EntryInput::readableAhead() const {
    // After a failure every read answers at once with nothing.
    if (!error_.ok()) return UINT64_MAX;
    std::uint64_t inFile = leftInFile();
    // Past a short volume's end lies an error; past a part's end, the next volume.
    if (inFile < left_) return inFile;
    // Example: on a split part with left_ 100 and 40 bytes left in the file, this returns 40.
    return part_.splitAfter ? left_ : UINT64_MAX;
}

std::uint64_t EntryInput::leftInFile() const {
    std::uint64_t size = volumes_.file().size();
    // Yields 0 rather than wrapping when pos_ lies at or past the volume's size.
    return size > pos_ ? size - pos_ : 0;
}

}  // namespace unrar
