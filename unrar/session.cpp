#include "session.h"

#include <algorithm>
#include <cstring>

#include "comment.h"
#include "entry_output.h"
#include "entry_names.h"
#include "output_place.h"

namespace unrar {

namespace {

// A RAR 1.5-4 link target is the entry's data; targets longer than a path cannot be made.
constexpr std::uint64_t kMaxLinkTarget = 4096;

// Packed data of one service header that lies wholly in the open volume.
class VolumeSlice : public PackedInput {
public:
    VolumeSlice(const VolumeFile& file, std::uint64_t pos, std::uint64_t size) : file_(file), pos_(pos), left_(size) {}
    std::size_t read(std::uint8_t* dst, std::size_t n) override {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, left_));
        std::size_t got = file_.read(pos_, dst, want);
        pos_ += got;
        left_ -= got;
        if (got < want) left_ = 0;
        return got;
    }

private:
    const VolumeFile& file_;
    std::uint64_t pos_;
    std::uint64_t left_;
};

CommentResult readServiceComment(const VolumeFile& file, const Block& b, char* buf, unsigned size) {
    const Entry& e = b.entry;
    if (e.encrypted || e.splitAfter) return CommentResult{ERAR_BAD_DATA, 0};
    VolumeSlice in(file, b.dataPosition, b.dataSize);
    return unpackComment(in, e.unpackedSize, e.unpackVersion, e.method, e.hasCrc ? 32 : 0, e.crc, buf, size);
}

// What stopped an output: the caller's cancel, a failed write, or more bytes than declared.
int outputError(const EntryOutput& out) {
    if (out.cancelled()) return ERAR_UNKNOWN;
    return out.writeFailed() ? ERAR_EWRITE : ERAR_BAD_DATA;
}

}  // namespace

class Session::PackedParts : public PackedInput {
public:
    explicit PackedParts(Session& s) : s_(s) {}
    std::size_t read(std::uint8_t* dst, std::size_t n) override { return s_.readPacked(dst, n); }

private:
    Session& s_;
};

void Session::setPassword(const char* password) {
    password_.assign(password ? password : "");
    volumes_.setHeaderDecryptor(password_.empty() ? nullptr : makeHeaderDecryptor(password_, keys_));
}

int Session::open(RAROpenArchiveData& data) {
    if (!data.ArcName) return ERAR_EOPEN;
    int rc = volumes_.openFirst(data.ArcName);
    if (rc != ERAR_SUCCESS) return rc;
    describeArchive(data);
    return ERAR_SUCCESS;
}

int Session::openFirstVolume(RAROpenArchiveData& data) {
    data.CmtState = 0;
    data.CmtSize = 0;
    if (headersRead_) return ERAR_UNKNOWN;
    int rc = volumes_.openFirstOfSet();
    if (rc == ERAR_SUCCESS) describeArchive(data);
    return rc;
}

void Session::describeArchive(RAROpenArchiveData& data) {
    bool comment = readArchiveComment(data);
    const MainInfo& m = volumes_.main();
    data.Flags = (m.volume ? RAR_ARCHIVE_VOLUME : 0u) |
                 (m.volume && !volumes_.laterVolume() ? RAR_ARCHIVE_FIRST_VOLUME : 0u) |
                 (volumes_.encryptedHeaders() ? RAR_ARCHIVE_ENCRYPTED_HEADERS : 0u) |
                 (m.solid ? RAR_ARCHIVE_SOLID : 0u) | (comment ? RAR_ARCHIVE_COMMENT : 0u);
}

bool Session::readArchiveComment(RAROpenArchiveData& data) {
    data.CmtState = 0;
    data.CmtSize = 0;
    const bool toBuffer = data.CmtBuf && data.CmtBufSize > 0;
    CommentResult r;
    bool found = volumes_.main().comment.present;
    if (found) {
        if (toBuffer) r = unpackInlineComment(volumes_.main().comment, data.CmtBuf, data.CmtBufSize);
    } else {
        // RAR 3.x and 5.0 keep the archive comment in a service header before the first entry.
        std::uint64_t start = volumes_.position();
        Block b;
        while (volumes_.readBlock(b) == ERAR_SUCCESS && b.kind != BlockKind::File && b.kind != BlockKind::End &&
               b.kind != BlockKind::Encryption) {
            if (b.kind == BlockKind::Service && b.entry.name == "CMT") {
                found = true;
                if (toBuffer) r = readServiceComment(volumes_.file(), b, data.CmtBuf, data.CmtBufSize);
                break;
            }
            volumes_.moveTo(b.next);
        }
        volumes_.moveTo(start);
    }
    data.CmtState = r.state;
    data.CmtSize = r.size;
    return found;
}

void Session::readEntryComment(RARHeaderData& data) {
    data.CmtState = 0;
    data.CmtSize = 0;
    if (!data.CmtBuf || data.CmtBufSize == 0) return;
    const Entry& e = current_.entry;
    CommentResult r;
    if (e.comment.present) {
        r = unpackInlineComment(e.comment, data.CmtBuf, data.CmtBufSize);
    } else if (e.format == 4 && !e.splitAfter) {
        // RAR 3.x: a comment sub-block right after the entry's data.
        Block b;
        std::uint64_t here = volumes_.position();
        if (volumes_.readBlock(b) == ERAR_SUCCESS && b.kind == BlockKind::Service && b.entry.name == "CMT")
            r = readServiceComment(volumes_.file(), b, data.CmtBuf, data.CmtBufSize);
        volumes_.moveTo(here);
    }
    data.CmtState = r.state;
    data.CmtSize = r.size;
}

int Session::readHeader(RARHeaderData& data) {
    headersRead_ = true;
    if (stickyEnd_) return stickyEnd_;
    if (haveEntry_ && !entryDone_) {
        int rc = processFile(RAR_SKIP, nullptr, nullptr);
        if (rc != ERAR_SUCCESS) return stickyEnd_ = rc;
    }
    haveEntry_ = false;
    for (;;) {
        Block b;
        int rc = volumes_.nextBlock(b);
        if (rc == ERAR_END_ARCHIVE) {
            // RAR 1.5-2.x volumes end without an end block.
            if (volumes_.main().volume && volumes_.nextExists()) {
                rc = volumes_.openNext();
                if (rc != ERAR_SUCCESS) return stickyEnd_ = rc;
                continue;
            }
            return stickyEnd_ = ERAR_END_ARCHIVE;
        }
        if (rc != ERAR_SUCCESS) return stickyEnd_ = rc;
        switch (b.kind) {
            case BlockKind::File:
                current_ = std::move(b);
                haveEntry_ = true;
                entryDone_ = false;
                part_ = current_.entry;
                partPos_ = current_.dataPosition;
                partLeft_ = current_.dataSize;
                inputError_ = 0;
                fillHeader(data);
                return ERAR_SUCCESS;
            case BlockKind::End:
                if (!b.moreVolumes) return stickyEnd_ = ERAR_END_ARCHIVE;
                rc = volumes_.openNext();
                if (rc != ERAR_SUCCESS) return stickyEnd_ = rc;
                continue;
            default:
                continue;
        }
    }
}

void Session::fillHeader(RARHeaderData& d) {
    const Entry& e = current_.entry;
    copyUtf8Cut(volumes_.name(), d.ArcName, sizeof d.ArcName);
    copyUtf8Cut(e.name, d.FileName, sizeof d.FileName);
    d.Flags = (e.splitBefore ? RHDF_SPLITBEFORE : 0u) | (e.splitAfter ? RHDF_SPLITAFTER : 0u) |
              (e.encrypted ? RHDF_ENCRYPTED : 0u) | (e.solid ? RHDF_SOLID : 0u) |
              (e.directory ? RHDF_DIRECTORY : 0u);
    d.PackSize = static_cast<unsigned>(e.packSize);
    d.PackSizeHigh = static_cast<unsigned>(e.packSize >> 32);
    std::uint64_t unp = e.sizeLimit();
    d.UnpSize = static_cast<unsigned>(unp);
    d.UnpSizeHigh = static_cast<unsigned>(unp >> 32);
    d.HostOS = e.hostOs;
    d.FileCRC = e.crc;
    d.FileTime = e.dosTime;
    d.UnpVer = static_cast<unsigned>(e.unpackVersion);
    d.Method = static_cast<unsigned>(e.method);
    d.FileAttr = e.attributes;
    readEntryComment(d);
}

int Session::continuePart() {
    int rc = volumes_.openNext();
    if (rc != ERAR_SUCCESS) return rc;
    for (;;) {
        Block b;
        rc = volumes_.nextBlock(b);
        if (rc != ERAR_SUCCESS) return rc == ERAR_END_ARCHIVE ? ERAR_BAD_DATA : rc;
        if (b.kind == BlockKind::End) return ERAR_BAD_DATA;
        if (b.kind != BlockKind::File) continue;
        if (!b.entry.splitBefore || b.entry.name != current_.entry.name) return ERAR_BAD_DATA;
        part_ = b.entry;
        partPos_ = b.dataPosition;
        partLeft_ = b.dataSize;
        return ERAR_SUCCESS;
    }
}

int Session::skipParts() {
    while (part_.splitAfter && inputError_ == 0) {
        int rc = continuePart();
        if (rc != ERAR_SUCCESS) inputError_ = rc;
    }
    partLeft_ = 0;
    return inputError_;
}

std::size_t Session::readPacked(std::uint8_t* dst, std::size_t n) {
    std::size_t done = 0;
    while (done < n && inputError_ == 0) {
        if (partLeft_ == 0) {
            if (!part_.splitAfter) break;
            int rc = continuePart();
            if (rc != ERAR_SUCCESS) inputError_ = rc;
            continue;
        }
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n - done, partLeft_));
        std::size_t got = volumes_.file().read(partPos_, dst + done, want);
        done += got;
        partPos_ += got;
        partLeft_ -= got;
        if (got < want) inputError_ = ERAR_BAD_DATA;  // the volume ends inside the entry's data
    }
    return done;
}

Decoder* Session::decoderFor(const Entry& e, int& error) {
    if (e.stored()) return &stored_;
    // One decoder per format, so a solid run that mixes its versions (2.0 and 2.6, 5.0 and 7.0)
    // keeps its state.
    int version = decoderVersion(e.unpackVersion, e.method);
    auto& slot = decoders_[version];
    if (!slot) slot = makeDecoder(version);
    if (!slot) error = ERAR_UNKNOWN_FORMAT;
    return slot.get();
}

int Session::decode(const Entry& e, EntryOutput& out) {
    decryptor_.reset();
    int error = ERAR_SUCCESS;
    Decoder* decoder = decoderFor(e, error);
    if (!decoder) return error;
    PackedParts raw(*this);
    PackedInput* in = &raw;
    std::unique_ptr<PackedInput> plain;
    if (e.encrypted) {
        if (password_.empty()) return ERAR_BAD_DATA;
        decryptor_ = makeEntryDecryptor(e.crypt, password_.view(), keys_, error);
        if (!decryptor_) return error;
        plain = decryptor_->wrap(raw);
        in = plain.get();
    }
    EntryParams params;
    params.unpackedSize = e.sizeLimit();
    params.dictionarySize = e.dictionarySize;
    params.solid = e.solid;
    params.algorithmVersion = algorithmVersion(e.unpackVersion);
    Result r = decoder->decode(*in, out, params);
    if (r != Result::Ok && inputError_ != 0) return inputError_;
    switch (r) {
        case Result::Ok:
            if (!out.finish()) return outputError(out);
            if (!e.unpackedSizeUnknown && out.produced() != e.unpackedSize) return ERAR_BAD_DATA;
            return ERAR_SUCCESS;
        case Result::BadData:
            return ERAR_BAD_DATA;
        case Result::NoMemory:
            return ERAR_NO_MEMORY;
        case Result::UnknownFormat:
            return ERAR_UNKNOWN_FORMAT;
        case Result::Aborted:
            return outputError(out);
    }
    return ERAR_UNKNOWN;
}

int Session::verify(EntryOutput& out) {
    // The last part's header holds the checksum of the whole entry.
    if (part_.hasHash) {
        auto hash = out.hash();
        if (decryptor_) hash = decryptor_->storedHash(hash);
        return hash == part_.hash ? ERAR_SUCCESS : ERAR_BAD_DATA;
    }
    if (part_.hasCrc) {
        std::uint32_t crc = out.crc();
        if (decryptor_) crc = decryptor_->storedCrc32(crc);
        return crc == part_.crc ? ERAR_SUCCESS : ERAR_BAD_DATA;
    }
    return ERAR_SUCCESS;
}

bool Session::decodesWhenSkipped(const Entry& e) {
    if (openMode_ != RAR_OM_EXTRACT || !volumes_.solid() || e.stored() || e.directory || e.splitBefore) return false;
    // Without a password the state cannot be kept; the entries after it report bad data.
    if (e.encrypted && password_.empty()) return false;
    int error = 0;
    return decoderFor(e, error) != nullptr;
}

int Session::processFile(int operation, const char* destPath, const char* destName) {
    if (!haveEntry_ || entryDone_) return ERAR_UNKNOWN;
    entryDone_ = true;
    if (operation == RAR_TEST || operation == RAR_EXTRACT) return extractOrTest(operation == RAR_EXTRACT, destPath, destName);
    return skipEntry();
}

int Session::skipEntry() {
    if (!decodesWhenSkipped(current_.entry)) return skipParts();
    // The next entry of a solid archive continues from this one's state.
    EntryOutput discard(-1, nullptr, false, false, UINT64_MAX);
    return decodeRest(discard);
}

int Session::decodeRest(EntryOutput& out) {
    int rc = decode(current_.entry, out);
    int skipped = skipParts();
    return rc != ERAR_SUCCESS ? rc : skipped;
}

int Session::extractOrTest(bool extract, const char* destPath, const char* destName) {
    const Entry& e = current_.entry;
    auto fail = [&](int code) {
        skipEntry();
        return code;
    };
    if (e.splitBefore) return fail(ERAR_BAD_DATA);
    OutputPlace place(output_);
    if (extract) {
        int rc = place.locate(destPath, destName, e.name);
        if (rc != ERAR_SUCCESS) return fail(rc);
    }
    if (e.directory) {
        skipParts();
        return extract ? place.makeDirectory(e) : ERAR_SUCCESS;
    }
    if (e.format == 5 && e.link != LinkKind::None) {
        int rc = skipParts();
        if (rc != ERAR_SUCCESS || !extract) return rc;
        if (e.link == LinkKind::HardLink || e.link == LinkKind::FileCopy)
            return place.makeLinkTo(e, e.linkTarget, e.link == LinkKind::FileCopy);
        return place.makeSymlink(e, e.linkTarget);
    }
    if (e.link == LinkKind::UnixSymlink) {
        if (e.unpackedSize > kMaxLinkTarget) return fail(extract ? ERAR_ECREATE : ERAR_BAD_DATA);
        std::string target;
        EntryOutput out(-1, nullptr, true, false, e.unpackedSize);
        out.captureInto(&target);
        int rc = decodeRest(out);
        if (rc == ERAR_SUCCESS) rc = verify(out);
        if (rc != ERAR_SUCCESS || !extract) return rc;
        return place.makeSymlink(e, target);
    }

    int rc = ERAR_SUCCESS;
    if (extract) {
        rc = place.openTemp();
        if (rc != ERAR_SUCCESS) return fail(rc);
    }
    // A split entry's checksum kind is known only from its last part.
    EntryOutput out(place.fd(), processData_, true, e.format == 5 && (e.hasHash || e.splitAfter), e.sizeLimit());
    rc = decodeRest(out);
    if (rc == ERAR_SUCCESS) rc = verify(out);
    if (extract) {
        if (rc == ERAR_SUCCESS)
            rc = place.commit(e);
        else
            place.discard();
    }
    return rc;
}

}  // namespace unrar
