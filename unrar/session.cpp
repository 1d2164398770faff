#include "session.h"

#include <algorithm>
#include <cstring>

#include "comment.h"
#include "entry_names.h"
#include "entry_output.h"
#include "output_place.h"

namespace unrar {

namespace {

// A RAR 1.5-4 link target is the entry's data; targets longer than a path cannot be made.
constexpr std::uint64_t kMaxLinkTarget = 4096;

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
        if (got < want) left_ = 0;
        return got;
    }

private:
    const VolumeFile& file_;
    std::uint64_t pos_;
    std::uint64_t left_;
};

CommentResult readServiceComment(const VolumeFile& file, const Block& b, CommentBuffer buf) {
    const Entry& e = b.entry;
    if (!buf.data || buf.size == 0) return {};
    if (e.encrypted || e.splitAfter) return CommentResult{true, Status(Fault::BadData, "encrypted or split comment"), 0};
    VolumeSlice in(file, b.dataPosition, b.dataSize);
    return unpackComment(in, e.unpackedSize, e.unpackVersion, e.method, e.hasCrc ? 32 : 0, e.crc, buf.data, buf.size);
}

// What stopped an output: the caller's cancel, a failed write, or more bytes than declared.
Status outputStatus(const EntryOutput& out) {
    if (out.cancelled()) return Status(Fault::Cancelled, "stopped by the data callback");
    if (out.writeFailed()) return Status(Fault::Write, "cannot write the file");
    return Status(Fault::BadData, "more data than the header declares");
}

}  // namespace

class Session::PackedParts : public PackedInput {
public:
    explicit PackedParts(Session& s) : s_(s) {}
    std::size_t read(std::uint8_t* dst, std::size_t n) override { return s_.readPacked(dst, n); }
    std::uint64_t readableAhead() const override { return s_.readableAhead(); }

private:
    Session& s_;
};

void Session::setPassword(const char* password) {
    password_.assign(password ? password : "");
    volumes_.setHeaderDecryptor(password_.empty() ? nullptr : makeHeaderDecryptor(password_, keys_));
}

Status Session::open(const std::string& name, CommentBuffer comment, ArchiveFacts& facts) {
    Status rc = volumes_.openFirst(name);
    if (rc.ok()) describeArchive(comment, facts);
    return rc;
}

Status Session::openFirstVolume(CommentBuffer comment, ArchiveFacts& facts) {
    if (headersRead_) return Status(Fault::Unknown, "headers already read");
    Status rc = volumes_.openFirstOfSet();
    if (rc.ok()) describeArchive(comment, facts);
    return rc;
}

void Session::describeArchive(CommentBuffer comment, ArchiveFacts& facts) {
    facts = ArchiveFacts{};
    facts.hasComment = readArchiveComment(comment, facts.comment);
    const MainInfo& m = volumes_.main();
    facts.volume = m.volume;
    facts.firstVolume = m.volume && !volumes_.laterVolume();
    facts.encryptedHeaders = volumes_.encryptedHeaders();
    facts.solid = m.solid;
}

bool Session::readArchiveComment(CommentBuffer buffer, CommentResult& r) {
    const bool toBuffer = buffer.data && buffer.size > 0;
    bool found = volumes_.main().comment.present;
    if (found) {
        if (toBuffer) r = unpackInlineComment(volumes_.main().comment, buffer.data, buffer.size);
    } else {
        // RAR 3.x and 5.0 keep the archive comment in a service header before the first entry.
        std::uint64_t start = volumes_.position();
        Block b;
        while (volumes_.readBlock(b).ok() && b.kind != BlockKind::File && b.kind != BlockKind::End &&
               b.kind != BlockKind::Encryption) {
            if (b.kind == BlockKind::Service && b.entry.name == "CMT") {
                found = true;
                r = readServiceComment(volumes_.file(), b, buffer);
                break;
            }
            volumes_.moveTo(b.next);
        }
        volumes_.moveTo(start);
    }
    return found;
}

CommentResult Session::readEntryComment(CommentBuffer buffer) {
    CommentResult r;
    if (!buffer.data || buffer.size == 0) return r;
    const Entry& e = current_.entry;
    if (e.comment.present) {
        r = unpackInlineComment(e.comment, buffer.data, buffer.size);
    } else if (e.format == HeaderFormat::Rar4 && !e.splitAfter) {
        // RAR 3.x: a comment sub-block right after the entry's data.
        Block b;
        std::uint64_t here = volumes_.position();
        if (volumes_.readBlock(b).ok() && b.kind == BlockKind::Service && b.entry.name == "CMT")
            r = readServiceComment(volumes_.file(), b, buffer);
        volumes_.moveTo(here);
    }
    return r;
}

Status Session::readHeader(CommentBuffer comment, CommentResult& commentResult) {
    headersRead_ = true;
    commentResult = CommentResult{};
    if (!stickyEnd_.ok()) return stickyEnd_;
    if (haveEntry_ && !entryDone_) {
        Status rc = processFile(Operation::Skip, nullptr, nullptr);
        if (!rc.ok()) return stickyEnd_ = rc;
    }
    haveEntry_ = false;
    for (;;) {
        Block b;
        Status rc = volumes_.nextBlock(b);
        if (rc == Fault::EndOfArchive) {
            // RAR 1.5-2.x volumes end without an end block.
            if (volumes_.main().volume && volumes_.nextExists()) {
                rc = volumes_.openNext();
                if (!rc.ok()) return stickyEnd_ = rc;
                continue;
            }
            return stickyEnd_ = Fault::EndOfArchive;
        }
        if (!rc.ok()) return stickyEnd_ = rc;
        switch (b.kind) {
            case BlockKind::File:
                current_ = std::move(b);
                haveEntry_ = true;
                entryDone_ = false;
                part_ = current_.entry;
                partPos_ = current_.dataPosition;
                partLeft_ = current_.dataSize;
                inputError_ = Status();
                commentResult = readEntryComment(comment);
                return {};
            case BlockKind::End:
                if (!b.moreVolumes) return stickyEnd_ = Fault::EndOfArchive;
                rc = volumes_.openNext();
                if (!rc.ok()) return stickyEnd_ = rc;
                continue;
            default:
                continue;
        }
    }
}

Status Session::continuePart() {
    Status rc = volumes_.openNext();
    if (!rc.ok()) return rc;
    const Status missing(Fault::BadData, "volume " + volumes_.name() + " does not continue the entry");
    for (;;) {
        Block b;
        rc = volumes_.nextBlock(b);
        if (!rc.ok()) return rc == Fault::EndOfArchive ? missing : rc;
        if (b.kind == BlockKind::End) return missing;
        if (b.kind != BlockKind::File) continue;
        if (!b.entry.splitBefore || b.entry.name != current_.entry.name) return missing;
        part_ = b.entry;
        partPos_ = b.dataPosition;
        partLeft_ = b.dataSize;
        return {};
    }
}

Status Session::skipParts() {
    while (part_.splitAfter && inputError_.ok()) inputError_ = continuePart();
    partLeft_ = 0;
    return inputError_;
}

std::size_t Session::readPacked(std::uint8_t* dst, std::size_t n) {
    std::size_t done = 0;
    while (done < n && inputError_.ok()) {
        if (partLeft_ == 0) {
            if (!part_.splitAfter) break;
            inputError_ = continuePart();
            continue;
        }
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n - done, partLeft_));
        std::size_t got = volumes_.file().read(partPos_, dst + done, want);
        done += got;
        partPos_ += got;
        partLeft_ -= got;
        if (got < want) inputError_ = Status(Fault::BadData, "volume ends inside the entry's data").at("data", partPos_);
    }
    return done;
}

std::uint64_t Session::readableAhead() const {
    // After a failure every read answers at once with nothing.
    if (!inputError_.ok()) return UINT64_MAX;
    std::uint64_t size = volumes_.file().size();
    std::uint64_t inFile = size > partPos_ ? size - partPos_ : 0;
    // Past a short volume's end lies an error; past a part's end, the next volume.
    if (inFile < partLeft_) return inFile;
    return part_.splitAfter ? partLeft_ : UINT64_MAX;
}

Decoder* Session::decoderFor(const Entry& e, Status& error) {
    if (e.stored()) return &stored_;
    // One decoder per format, so a solid run that mixes its versions (2.0 and 2.6, 5.0 and 7.0)
    // keeps its state.
    int version = decoderVersion(e.unpackVersion, e.method);
    auto& slot = decoders_[version];
    if (!slot) slot = makeDecoder(version);
    if (!slot)
        error = Status(Fault::UnknownFormat, "unknown packing: version " + std::to_string(e.unpackVersion) + ", method " +
                                                 std::to_string(e.method - 0x30));
    return slot.get();
}

Status Session::decode(const Entry& e, EntryOutput& out) {
    decryptor_.reset();
    Status error;
    Decoder* decoder = decoderFor(e, error);
    if (!decoder) return error;
    PackedParts raw(*this);
    PackedInput* in = &raw;
    std::unique_ptr<PackedInput> plain;
    if (e.encrypted) {
        if (password_.empty()) return Status(Fault::BadData, "encrypted and no password set");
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
    decoder->clearFault();
    Result r = decoder->decode(*in, out, params);
    if (r != Result::Ok && !inputError_.ok()) return inputError_;
    switch (r) {
        case Result::Ok:
            if (!out.finish()) return outputStatus(out);
            if (!e.unpackedSizeUnknown && out.produced() != e.unpackedSize)
                return Status(Fault::BadData, "unpacked size differs from the header");
            return {};
        case Result::BadData: {
            std::string what = decoder->fault() ? decoder->fault() : "corrupt packed data";
            // Only RAR 5.0 can tell a wrong password; elsewhere it looks like damage.
            if (decryptor_ && !e.crypt.hasCheck) what += " (or wrong password)";
            return Status(Fault::BadData, std::move(what)).at("data", partPos_);
        }
        case Result::NoMemory:
            return Status(Fault::NoMemory, "no memory for a dictionary of " + std::to_string(e.dictionarySize >> 10) + " KiB");
        case Result::UnknownFormat:
            return Status(Fault::UnknownFormat, "unknown packing feature");
        case Result::Aborted:
            return outputStatus(out);
    }
    return Fault::Unknown;
}

Status Session::verify(EntryOutput& out) {
    // A key that no check value vouched for turns a wrong password into a checksum mismatch.
    const char* suffix = decryptor_ && !current_.entry.crypt.hasCheck ? " (or wrong password)" : "";
    // The last part's header holds the checksum of the whole entry.
    if (part_.hasHash) {
        auto hash = out.hash();
        if (decryptor_) hash = decryptor_->storedHash(hash);
        return hash == part_.hash ? Status() : Status(Fault::BadData, std::string("BLAKE2sp mismatch") + suffix);
    }
    if (part_.hasCrc) {
        std::uint32_t crc = out.crc();
        if (decryptor_) crc = decryptor_->storedCrc32(crc);
        return crc == part_.crc ? Status() : Status(Fault::BadData, std::string("CRC-32 mismatch") + suffix);
    }
    return {};
}

bool Session::decodesWhenSkipped(const Entry& e) {
    if (openMode_ != OpenMode::Extract || !volumes_.solid() || e.stored() || e.directory || e.splitBefore) return false;
    // Without a password the state cannot be kept; the entries after it report bad data.
    if (e.encrypted && password_.empty()) return false;
    Status error;
    return decoderFor(e, error) != nullptr;
}

Status Session::processFile(Operation operation, const char* destPath, const char* destName) {
    if (!haveEntry_ || entryDone_) return Status(Fault::Unknown, "no entry to process");
    entryDone_ = true;
    Status rc = operation == Operation::Skip ? skipEntry()
                                             : extractOrTest(operation == Operation::Extract, destPath, destName);
    return rc.in(current_.entry.name);
}

Status Session::skipEntry() {
    if (!decodesWhenSkipped(current_.entry)) return skipParts();
    // The next entry of a solid archive continues from this one's state.
    EntryOutput discard(OutputOptions{});
    return decodeRest(discard);
}

Status Session::decodeRest(EntryOutput& out) {
    Status rc = decode(current_.entry, out);
    Status skipped = skipParts();
    return !rc.ok() ? rc : skipped;
}

Status Session::extractOrTest(bool extract, const char* destPath, const char* destName) {
    const Entry& e = current_.entry;
    auto fail = [&](Status status) {
        skipEntry();
        return status;
    };
    if (e.splitBefore) return fail(Status(Fault::BadData, "continues an entry of the volume before"));
    OutputPlace place(output_);
    if (extract) {
        Status rc = place.locate(destPath, destName, e.name);
        if (!rc.ok()) return fail(rc);
    }
    if (e.directory) {
        skipParts();
        return extract ? place.makeDirectory(e) : Status();
    }
    if (e.format == HeaderFormat::Rar5 && e.link != LinkKind::None) {
        Status rc = skipParts();
        if (!rc.ok() || !extract) return rc;
        if (e.link == LinkKind::HardLink || e.link == LinkKind::FileCopy)
            return place.makeLinkTo(e, e.linkTarget, e.link == LinkKind::FileCopy);
        return place.makeSymlink(e, e.linkTarget);
    }
    if (e.link == LinkKind::UnixSymlink) {
        if (e.unpackedSize > kMaxLinkTarget)
            return fail(extract ? Status(Fault::Create, "link target too long") : Status(Fault::BadData, "link target too long"));
        std::string target;
        EntryOutput out(OutputOptions{.crc = true, .limit = e.unpackedSize, .capture = &target});
        Status rc = decodeRest(out);
        if (rc.ok()) rc = verify(out);
        if (!rc.ok() || !extract) return rc;
        return place.makeSymlink(e, target);
    }

    Status rc;
    if (extract) {
        rc = place.openFile(e);
        if (!rc.ok()) return fail(rc);
    }
    // A split entry's checksum kind is known only from its last part.
    EntryOutput out(OutputOptions{.fd = place.fd(),
                                  .sink = sink_,
                                  .crc = true,
                                  .hash = e.format == HeaderFormat::Rar5 && (e.hasHash || e.splitAfter),
                                  .limit = e.sizeLimit(),
                                  .side = &side_});
    rc = decodeRest(out);
    if (rc.ok()) rc = verify(out);
    if (extract) {
        if (rc.ok())
            rc = place.commit(e);
        else
            place.discard();
    }
    return rc;
}

}  // namespace unrar
