// One archive session: the volumes, the current entry, the decoders (kept across the entries of a
// solid archive), the password and what the caller hooked in. No state outside it but the record
// of the files being made, for signals (os::UnfinishedFile). The session
// sequences the headers and entries; reading an entry, decoding it and making it on disk are the
// jobs of EntryInput, DecoderSet and OutputPolicy.
#pragma once

#include <string>

#include "archive_block.h"
#include "caller_hooks.h"
#include "comment.h"
#include "crypt/key_cache.h"
#include "crypt/secret.h"
#include "decoder_set.h"
#include "entry_input.h"
#include "output_place.h"
#include "side_thread.h"
#include "status.h"
#include "volume_set.h"

namespace unrar {

class EntryOutput;

enum class OpenMode { List, Extract };
enum class Operation { Skip, Test, Extract };

// What the open volume's headers say of the archive.
struct ArchiveFacts {
    bool volume = false;       // one volume of a set
    bool firstVolume = false;  // ... and its first one
    bool encryptedHeaders = false;
    bool solid = false;
    bool hasComment = false;
    CommentResult comment;
};

class Session {
public:
    explicit Session(OpenMode mode) : openMode_(mode) {}

    // Opens the archive and reads its comment into the buffer.
    Status open(const std::string& name, CommentBuffer comment, ArchiveFacts& facts);
    // Goes from a later volume to its set's first one.
    Status openFirstVolume(CommentBuffer comment, ArchiveFacts& facts);
    // The next entry: entry() and volumeName() describe it; its comment goes to the buffer.
    Status readHeader(CommentBuffer comment, CommentResult& commentResult);
    Status processFile(Operation operation, const char* destPath, const char* destName);

    bool hasEntry() const { return haveEntry_; }
    const Entry& entry() const { return current_.entry; }
    const std::string& volumeName() const { return volumes_.name(); }
    // The volume of the current entry's first header.
    const std::string& entryVolumeName() const { return entryVolume_; }
    // The current entry's part read last: once processing passed them all, the last one, whose
    // header holds the checksums of the whole entry.
    const Entry& lastPart() const { return input_.part(); }
    // The current entry's packed bytes in the parts reached so far.
    std::uint64_t packedSoFar() const { return input_.packedSoFar(); }

    void setVolumePrompt(VolumePrompt* prompt) { volumes_.setVolumePrompt(prompt); }
    void setDataSink(DataSink* sink) { sink_ = sink; }
    void setPassword(const char* password);
    // Threads for RAR 5.0 data; 0 or less: the default (decoderThreads()).
    void setThreads(int threads) { decoders_.setThreads(threads); }
    void setOverwrite(Overwrite mode) { output_.overwrite = mode; }
    // Whether the password opens the current entry, or before the first header the encrypted
    // headers, as far as the archive tells before any data is read; no password is a wrong one.
    Status checkPassword();

private:
    void describeArchive(CommentBuffer comment, ArchiveFacts& facts);
    // Skips the current entry, decoding it when a solid archive's later entries need its state.
    Status skipEntry();
    // Decodes the current entry into out and moves past its remaining parts; the first error wins.
    Status decodeRest(EntryOutput& out);
    bool decodesWhenSkipped(const Entry& entry);
    Status extractOrTest(bool extract, const char* destPath, const char* destName);

    OpenMode openMode_;
    crypt::Secret password_;
    crypt::KeyCache keys_;  // derived keys live as long as the handle, like the password
    VolumeSet volumes_;     // after the two above: its header decryptor uses them
    DataSink* sink_ = nullptr;
    Status stickyEnd_;  // once set, every later header read answers it
    bool headersRead_ = false;

    // The current entry: its first header, and its data as it is read.
    Block current_;
    std::string entryVolume_;
    bool haveEntry_ = false;
    bool entryDone_ = false;
    EntryInput input_{volumes_, password_, keys_};

    OutputShared output_;
    SideThread side_;  // checksums beside the writing of large files, large stored files' copies
    DecoderSet decoders_;
};

}  // namespace unrar
