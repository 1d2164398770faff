/*
 * Steps an archive through its headers. open or openFirstVolume reads the facts of the archive,
 * and each readHeader moves on to the next file block, crossing into the next volume when one
 * ends. processFile then skips, tests or extracts that entry, once. An entry the caller leaves
 * unprocessed is skipped by the next readHeader, so that the read position, and in a solid archive
 * the decoder state, stay in step. The first failure, or the end of the archive, is kept in
 * stickyEnd_ and returned again by every later readHeader.
 */
#include "session.h"

#include "comment.h"
#include "entry_output.h"
#include "output_policy.h"

namespace unrar {

// A null or empty password removes the header decryptor; a non-empty one installs a decryptor
// built from the password and the key cache.
void Session::setPassword(const char* password) {
    password_.assign(password ? password : "");
    volumes_.setHeaderDecryptor(password_.empty() ? nullptr : makeHeaderDecryptor(password_, keys_));
}

Status Session::checkPassword() {
    const CryptParams* params = nullptr;
    // While an entry is open, that entry's crypt parameters are checked. Before the first header,
    // the parameters of the encrypted headers are checked. Otherwise there is nothing to check.
    if (haveEntry_ && !entryDone_) {
        if (!current_.entry.encrypted) return {};
        params = &current_.entry.crypt;
    } else if (!headersRead_ && volumes_.encryptedHeaders()) {
        params = volumes_.headerCrypt();  // RAR 1.5-4 keep no check value for their headers
    } else {
        return {};
    }
    if (password_.empty()) return Status(Fault::WrongPassword, "no password set");
    // When there are no parameters to check against, any non-empty password passes here.
    return params ? unrar::checkPassword(*params, password_.view(), keys_) : Status();
}

Status Session::open(const std::string& name, CommentBuffer comment, ArchiveFacts& facts) {
    Status rc = volumes_.openFirst(name);
    if (rc.ok()) describeArchive(comment, facts);
    return rc;
}

Status Session::openFirstVolume(CommentBuffer comment, ArchiveFacts& facts) {
    // Refused once any header has been read.
    if (headersRead_) return Status(Fault::Unknown, "headers already read");
    Status rc = volumes_.openFirstOfSet();
    if (rc.ok()) describeArchive(comment, facts);
    return rc;
}

void Session::describeArchive(CommentBuffer comment, ArchiveFacts& facts) {
    facts = ArchiveFacts{};
    facts.hasComment = readArchiveComment(volumes_, comment, facts.comment);
    const MainInfo& m = volumes_.main();
    facts.volume = m.volume;
    // True only for a volume that is not a later one of its set; an archive that is not a volume
    // reports false for both.
    facts.firstVolume = m.volume && !volumes_.laterVolume();
    facts.encryptedHeaders = volumes_.encryptedHeaders();
    facts.solid = m.solid;
}

Status Session::readHeader(CommentBuffer comment, CommentResult& commentResult) {
    headersRead_ = true;
    commentResult = CommentResult{};
    if (!stickyEnd_.ok()) return stickyEnd_;
    // An entry the caller did not process is skipped now. In a solid archive this may mean
    // decoding it.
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
                // input_ starts reading this entry's data, and entryVolume_ keeps the volume that
                // holds its first header.
                current_ = std::move(b);
                entryVolume_ = volumes_.name();
                haveEntry_ = true;
                entryDone_ = false;
                input_.start(current_);
                commentResult = readEntryComment(volumes_, current_.entry, comment);
                return {};
            case BlockKind::End:
                if (!b.moreVolumes) return stickyEnd_ = Fault::EndOfArchive;
                rc = volumes_.openNext();
                if (!rc.ok()) return stickyEnd_ = rc;
                continue;
            // Blocks of any other kind are passed over.
            default:
                continue;
        }
    }
}

bool Session::decodesWhenSkipped(const Entry& e) {
    // Only extraction from a solid archive decodes a skipped entry. Stored entries, directories
    // and entries continued from an earlier volume are passed over as bytes.
    if (openMode_ != OpenMode::Extract || !volumes_.solid() || e.stored() || e.directory || e.splitBefore) return false;
    // Without a password the state cannot be kept; the entries after it report bad data.
    if (e.encrypted && password_.empty()) return false;
    Status error;
    // The error is dropped: an entry that has no decoder is simply skipped as bytes.
    return decoders_.decoderFor(e, error) != nullptr;
}

Status Session::processFile(Operation operation, const char* destPath, const char* destName) {
    if (!haveEntry_ || entryDone_) return Status(Fault::Unknown, "no entry to process");
    // The entry is marked done before the work starts, so that even a failure leaves it processed
    // and readHeader does not skip it a second time.
    entryDone_ = true;
    Status rc = operation == Operation::Skip ? skipEntry()
                                             : extractOrTest(operation == Operation::Extract, destPath, destName);
    return rc.in(current_.entry.name);
}

Status Session::skipEntry() {
    if (!decodesWhenSkipped(current_.entry)) return input_.skipRest();
    // The next entry of a solid archive continues from this one's state.
    EntryOutput discard(OutputOptions{});
    return decodeRest(discard);
}

Status Session::decodeRest(EntryOutput& out) {
    // skipRest runs even after a failed decode, so the input still reaches the end of the entry. A
    // decode error is returned ahead of any error from skipping.
    Status rc = decoders_.decode(current_.entry, input_, out);
    const Status& skipped = input_.skipRest();
    if (!rc.ok()) return rc;
    return skipped;
}

Status Session::extractOrTest(bool extract, const char* destPath, const char* destName) {
    OutputPolicy policy(output_, current_.entry, extract);
    Status rc = policy.prepare(destPath, destName);
    if (!rc.ok()) {
        // The entry is still skipped, or decoded when the archive is solid, so the next header
        // starts at the right place. The error from prepare is returned, not the one from the
        // skip.
        skipEntry();
        return rc;
    }
    if (!policy.wantsData()) return policy.finish(input_.skipRest());
    EntryOutput out(policy.outputOptions(sink_, &side_));
    rc = decodeRest(out);
    // Checksums are verified only after a decode that succeeded.
    if (rc.ok()) rc = decoders_.verify(input_, out);
    return policy.finish(rc);
}

}  // namespace unrar
