/*
 * Finds and unpacks archive and entry comments into a caller's buffer. A comment lies either
 * inline in a RAR 1.5/2.x header or in a CMT service header. Both paths end in unpackComment,
 * which picks a decoder, caps the size, checks the CRC and reports truncation. The header-reading
 * paths restore the volume position, so a caller's walk through the blocks is not disturbed.
 */
#include "comment.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "checksum.h"
#include "stored_decoder.h"

namespace unrar {

namespace {

// Real comments are a few kilobytes; a larger claim is not worth unpacking.
constexpr std::uint64_t kMaxComment = 16u << 20;

class CommentOutput : public UnpackedOutput {
public:
    explicit CommentOutput(CommentBuffer buffer) : buf_(buffer) {}
    // The CRC covers every byte, but only what fits in the buffer is kept; returning false once
    // past kMaxComment stops the decoder.
    bool write(const std::uint8_t* data, std::size_t n) override {
        crc_ = crc32(crc_, data, n);
        if (kept_ < buf_.size) {
            std::size_t take = std::min<std::size_t>(n, buf_.size - kept_);
            std::memcpy(buf_.data + kept_, data, take);
            kept_ += static_cast<unsigned>(take);
        }
        total_ += n;
        return total_ <= kMaxComment;
    }
    std::uint32_t crc() const { return crc_; }
    std::uint64_t total() const { return total_; }
    unsigned kept() const { return kept_; }

private:
    CommentBuffer buf_;
    unsigned kept_ = 0;
    std::uint64_t total_ = 0;
    std::uint32_t crc_ = 0;
};

// Packed data of one service header that lies wholly in the open volume.
class VolumeSlice : public PackedInput {
public:
    VolumeSlice(const VolumeFile& file, std::uint64_t pos, std::uint64_t size)
        : file_(file), pos_(pos), left_(size) {}
    std::size_t read(std::uint8_t* dst, std::size_t n) override {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, left_));
        std::size_t got = file_.read(pos_, dst, want);
        pos_ += got;
        left_ -= got;
        // A short read ends the slice, so later reads return nothing.
        if (got < want) left_ = 0;
        return got;
    }

private:
    const VolumeFile& file_;
    std::uint64_t pos_;
    std::uint64_t left_;
};

bool isComment(const Block& b) { return b.kind == BlockKind::Service && b.entry.name == "CMT"; }

// A comment service header (RAR 3.x, 5.0): an entry of its own, whose data lies in the open volume.
CommentResult readServiceComment(const VolumeFile& file, const Block& b, CommentBuffer buffer) {
    // Nothing is read or tried when the caller wants no comment.
    const Entry& e = b.entry;
    if (!buffer.wanted()) return {};
    // Encrypted or split comments are reported as tried but failed, without decoding.
    if (e.encrypted || e.splitAfter) return CommentResult{true, Status(Fault::BadData, "encrypted or split comment"), 0};
    VolumeSlice in(file, b.dataPosition, b.dataSize);
    // Only an entry with a CRC gets a 32-bit check; otherwise none.
    return unpackComment(in, e, e.hasCrc ? 32 : 0, e.crc, buffer);
}

// A RAR 1.5/2.x comment kept inside its header.
CommentResult unpackInlineComment(const InlineComment& c, CommentBuffer buffer) {
    // An Entry carries the inline comment's packing so it can take the same decoder path, checked
    // with 16 bits.
    Entry packing;
    packing.unpackedSize = c.unpackedSize;
    packing.unpackVersion = c.unpackVersion;
    packing.method = c.method;
    MemoryInput in(c.packed.data(), c.packed.size());
    return unpackComment(in, packing, 16, c.crc16, buffer);
}

}  // namespace

bool readArchiveComment(VolumeSet& volumes, CommentBuffer buffer, CommentResult& r) {
    // An inline comment counts as found even when the buffer is not wanted.
    if (volumes.main().comment.present) {
        if (buffer.wanted()) r = unpackInlineComment(volumes.main().comment, buffer);
        return true;
    }
    bool found = false;
    const std::uint64_t start = volumes.position();
    Block b;
    // Scanning stops at the first entry, the end, an encryption header or a failed read; any of
    // these means no service comment.
    while (volumes.readBlock(b).ok() && b.kind != BlockKind::File && b.kind != BlockKind::End &&
           b.kind != BlockKind::Encryption) {
        if (isComment(b)) {
            found = true;
            r = readServiceComment(volumes.file(), b, buffer);
            break;
        }
        volumes.moveTo(b.next);
    }
    volumes.moveTo(start);
    return found;
}

CommentResult readEntryComment(VolumeSet& volumes, const Entry& e, CommentBuffer buffer) {
    CommentResult r;
    if (!buffer.wanted()) return r;
    if (e.comment.present) {
        r = unpackInlineComment(e.comment, buffer);
    } else if (e.format == HeaderFormat::Rar4 && !e.splitAfter) {
        Block b;
        const std::uint64_t here = volumes.position();
        if (volumes.readBlock(b).ok() && isComment(b)) r = readServiceComment(volumes.file(), b, buffer);
        volumes.moveTo(here);
    }
    return r;
}

CommentResult unpackComment(PackedInput& in, const Entry& packing, int checkBits, std::uint32_t check,
                            CommentBuffer buffer) {
    CommentResult r;
    if (!buffer.wanted()) return r;
    r.tried = true;
    // A claimed size over kMaxComment is refused before any decoder is made.
    if (packing.unpackedSize > kMaxComment) {
        r.status = Status(Fault::BadData, "comment too large");
        return r;
    }
    std::unique_ptr<Decoder> decoder;
    if (packing.stored()) {
        decoder = std::make_unique<StoredDecoder>();
    } else {
        decoder = makeDecoder(decoderFamily(packing.unpackVersion, packing.method));
    }
    if (!decoder) {
        r.status = Status(Fault::UnknownFormat, "unknown comment packing");
        return r;
    }
    CommentOutput out(buffer);
    EntryParams params;
    params.unpackedSize = packing.unpackedSize;
    // Comments are unpacked with a fixed 64 KiB dictionary.
    params.dictionarySize = 64u << 10;
    params.algorithmVersion = algorithmVersion(packing.unpackVersion);
    Result res = decoder->decode(in, out, params);
    if (res == Result::UnknownFormat) {
        r.status = Status(Fault::UnknownFormat, "unknown comment packing");
        return r;
    }
    if (res == Result::NoMemory) {
        r.status = Fault::NoMemory;
        return r;
    }
    // A 16-bit check compares only the low halves of the CRC. Example: CRC 0x1234ABCD matches a
    // stored 0xABCD.
    bool crcOk = checkBits == 0 || (checkBits == 16 ? (out.crc() & 0xFFFF) == (check & 0xFFFF) : out.crc() == check);
    // A comment is whole only when decoding succeeded and produced exactly the declared size.
    const bool whole = res == Result::Ok && out.total() == packing.unpackedSize;
    if (!whole || !crcOk) {
        r.status = Status(Fault::BadData, whole ? "comment checksum mismatch" : "comment data corrupt");
        return r;
    }
    r.size = out.kept();
    // Example: with a 100-byte buffer, a 150-byte comment keeps 100 bytes and reports SmallBuffer.
    // A 100-byte comment fills the buffer with no NUL; a 60-byte one gets a NUL at index 60.
    if (out.total() > buffer.size) {
        r.status = Fault::SmallBuffer;
    } else if (r.size < buffer.size) {
        buffer.data[r.size] = '\0';
    }
    return r;
}

}  // namespace unrar
