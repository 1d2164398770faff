// One archive handle of the C API: the volumes, the current entry, the decoders (kept across the
// entries of a solid archive), the password and the callbacks. No state outside it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "archive_block.h"
#include "crypt/key_cache.h"
#include "crypt/secret.h"
#include "decoder.h"
#include "output_place.h"
#include "stored_decoder.h"
#include "unrar.h"
#include "volume_set.h"

namespace unrar {

class EntryOutput;

class Session {
public:
    explicit Session(unsigned openMode) : openMode_(openMode) {}

    // Opens the archive and reads its comment into the record's buffer.
    int open(RAROpenArchiveData& data);
    // Goes from a later volume to its set's first one (RAROpenFirstVolume).
    int openFirstVolume(RAROpenArchiveData& data);
    int readHeader(RARHeaderData& data);
    int processFile(int operation, const char* destPath, const char* destName);

    void setChangeVolProc(CHANGEVOLPROC proc) { volumes_.setChangeVolProc(proc); }
    void setProcessDataProc(PROCESSDATAPROC proc) { processData_ = proc; }
    void setPassword(const char* password);

private:
    class PackedParts;

    void fillHeader(RARHeaderData& data);
    void readEntryComment(RARHeaderData& data);
    // The comment and the flags of the open volume; false when it has no comment.
    void describeArchive(RAROpenArchiveData& data);
    bool readArchiveComment(RAROpenArchiveData& data);
    int skipParts();
    // Skips the current entry, decoding it when a solid archive's later entries need its state.
    int skipEntry();
    // Decodes the current entry into out and moves past its remaining parts; the first error wins.
    int decodeRest(EntryOutput& out);
    int continuePart();
    std::size_t readPacked(std::uint8_t* dst, std::size_t n);
    Decoder* decoderFor(const Entry& entry, int& error);
    int decode(const Entry& entry, EntryOutput& out);
    int verify(EntryOutput& out);
    bool decodesWhenSkipped(const Entry& entry);
    int extractOrTest(bool extract, const char* destPath, const char* destName);

    unsigned openMode_;
    crypt::Secret password_;
    crypt::KeyCache keys_;  // derived keys live as long as the handle, like the password
    VolumeSet volumes_;     // after the two above: its header decryptor uses them
    PROCESSDATAPROC processData_ = nullptr;
    int stickyEnd_ = 0;  // once set, every later header read answers it
    bool headersRead_ = false;

    // The current entry: its first header, and the part of its data being read.
    Block current_;
    bool haveEntry_ = false;
    bool entryDone_ = false;
    Entry part_;
    std::uint64_t partPos_ = 0;
    std::uint64_t partLeft_ = 0;
    int inputError_ = 0;
    std::unique_ptr<EntryDecryptor> decryptor_;

    OutputShared output_;
    StoredDecoder stored_;
    std::map<int, std::unique_ptr<Decoder>> decoders_;
};

}  // namespace unrar
