// The decode-and-verify step: a session's decoders, one per family and kept across the entries of
// a solid archive, run over an entry's input, and the result checked against its headers.
#pragma once

#include <algorithm>
#include <map>
#include <memory>

#include "decoder.h"
#include "entry.h"
#include "entry_input.h"
#include "entry_output.h"
#include "status.h"
#include "stored_decoder.h"

namespace unrar {

class DecoderSet {
public:
    // The decoder the entry needs; null, with error set, when none knows its packing.
    Decoder* decoderFor(const Entry& entry, Status& error);
    // Decodes the entry from its input into out, and checks the unpacked size.
    Status decode(const Entry& entry, EntryInput& in, EntryOutput& out);
    // Checks the unpacked data's checksum against the last part's header.
    Status verify(const EntryInput& in, EntryOutput& out);
    // The threads a decoder may use for each entry from now on; 0: its default.
    void setThreads(int threads) { threads_ = std::clamp(threads, 0, kMaxDecoderThreads); }

private:
    int threads_ = 0;
    StoredDecoder stored_;
    std::map<DecoderFamily, std::unique_ptr<Decoder>> decoders_;
};

}  // namespace unrar
