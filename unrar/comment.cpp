#include "comment.h"

#include <algorithm>
#include <cstring>

#include "checksum.h"
#include "stored_decoder.h"

namespace unrar {

namespace {

// Real comments are a few kilobytes; a larger claim is not worth unpacking.
constexpr std::uint64_t kMaxComment = 16u << 20;

class CommentOutput : public UnpackedOutput {
public:
    CommentOutput(char* buf, unsigned size) : buf_(buf), size_(size) {}
    bool write(const std::uint8_t* data, std::size_t n) override {
        crc_ = crc32(crc_, data, n);
        if (buf_ && kept_ < size_) {
            std::size_t take = std::min<std::size_t>(n, size_ - kept_);
            std::memcpy(buf_ + kept_, data, take);
            kept_ += static_cast<unsigned>(take);
        }
        total_ += n;
        return total_ <= kMaxComment;
    }
    std::uint32_t crc() const { return crc_; }
    std::uint64_t total() const { return total_; }
    unsigned kept() const { return kept_; }

private:
    char* buf_;
    unsigned size_;
    unsigned kept_ = 0;
    std::uint64_t total_ = 0;
    std::uint32_t crc_ = 0;
};

}  // namespace

CommentResult unpackComment(PackedInput& in, std::uint64_t unpackedSize, int unpackVersion, int method,
                            int checkBits, std::uint32_t check, char* buf, unsigned bufSize) {
    CommentResult r;
    if (!buf || bufSize == 0) return r;
    r.tried = true;
    if (unpackedSize > kMaxComment) {
        r.status = Status(Fault::BadData, "comment too large");
        return r;
    }
    std::unique_ptr<Decoder> decoder;
    if (method == 0x30) {
        decoder = std::make_unique<StoredDecoder>();
    } else {
        decoder = makeDecoder(decoderFamily(unpackVersion, method));
    }
    if (!decoder) {
        r.status = Status(Fault::UnknownFormat, "unknown comment packing");
        return r;
    }
    CommentOutput out(buf, bufSize);
    EntryParams params;
    params.unpackedSize = unpackedSize;
    params.dictionarySize = 64u << 10;
    params.algorithmVersion = algorithmVersion(unpackVersion);
    Result res = decoder->decode(in, out, params);
    if (res == Result::UnknownFormat) {
        r.status = Status(Fault::UnknownFormat, "unknown comment packing");
        return r;
    }
    if (res == Result::NoMemory) {
        r.status = Fault::NoMemory;
        return r;
    }
    bool crcOk = checkBits == 0 || (checkBits == 16 ? (out.crc() & 0xFFFF) == (check & 0xFFFF) : out.crc() == check);
    const bool whole = res == Result::Ok && out.total() == unpackedSize;
    if (!whole || !crcOk) {
        r.status = Status(Fault::BadData, whole ? "comment checksum mismatch" : "comment data corrupt");
        return r;
    }
    r.size = out.kept();
    if (out.total() > bufSize) {
        r.status = Fault::SmallBuffer;
    } else {
        if (r.size < bufSize) buf[r.size] = '\0';
    }
    return r;
}

CommentResult unpackInlineComment(const InlineComment& c, char* buf, unsigned bufSize) {
    MemoryInput in(c.packed.data(), c.packed.size());
    return unpackComment(in, c.unpackedSize, c.unpackVersion, c.method, 16, c.crc16, buf, bufSize);
}

}  // namespace unrar
