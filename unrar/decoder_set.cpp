/*
 * Runs one entry through the decoder its packing needs and turns the decoder's Result into a
 * Status. It then checks the unpacked data against the header's size and checksum. Decoders are
 * created lazily, one per family, and kept in a map for the life of the DecoderSet, so a solid run
 * continues from the same decoder's state. verify() is meant to follow a successful decode() on
 * the same input and output.
 */
#include "decoder_set.h"

#include <string>

#include "stored_copy.h"

namespace unrar {

namespace {

// What stopped an output: the caller's cancel, a failed write, or more bytes than declared.
Status outputStatus(const EntryOutput& out) {
    // The checks run in order: cancel, then write failure. If neither applies, the output refused
    // data because more arrived than was declared.
    if (out.cancelled()) return Status(Fault::Cancelled, "stopped by the data callback");
    if (out.writeFailed()) return Status(Fault::Write, "cannot write the file", out.writeError());
    return Status(Fault::BadData, "more data than the header declares");
}

}  // namespace

Decoder* DecoderSet::decoderFor(const Entry& e, Status& error) {
    // Stored entries always go to the one StoredDecoder, without a family lookup.
    if (e.stored()) return &stored_;
    DecoderFamily family = decoderFamily(e.unpackVersion, e.method);
    if (family == DecoderFamily::None) {
        // The method is shown without its 0x30 base, so 0x33 prints as 3.
        error = Status(Fault::UnknownFormat, "unknown packing: version " + std::to_string(e.unpackVersion) +
                                                 ", method " + std::to_string(e.method - 0x30));
        return nullptr;
    }
    // The map's slot is made on first use and reused for every later entry of the family.
    auto& slot = decoders_[family];
    if (!slot) slot = makeDecoder(family);
    return slot.get();
}

Status DecoderSet::decode(const Entry& e, EntryInput& input, EntryOutput& out) {
    Status error;
    Decoder* decoder = decoderFor(e, error);
    if (!decoder) return error;
    PackedInput* in = input.open(error);
    if (!in) return error;
    EntryParams params;
    params.unpackedSize = e.sizeLimit();
    params.dictionarySize = e.dictionarySize;
    params.solid = e.solid;
    params.algorithmVersion = algorithmVersion(e.unpackVersion);
    params.threads = threads_;
    // When copiesStored() holds, bytes are copied directly, up to the declared unpacked size,
    // instead of going through the decoder.
    Result r = copiesStored(e, out) ? copyStored(input, *in, out, e.unpackedSize) : decoder->decode(*in, out, params);
    // A read error outranks the decoder's result, since the failure to decode then comes from the
    // missing input.
    if (r != Result::Ok && !input.readError().ok()) return input.readError();
    switch (r) {
        case Result::Ok:
            // finish() can still fail after an Ok, for example on a final write.
            if (!out.finish()) return outputStatus(out);
            // This comparison is skipped when the header does not know the size.
            if (!e.unpackedSizeUnknown && out.produced() != e.unpackedSize)
                return Status(Fault::BadData, "unpacked size differs from the header");
            return {};
        case Result::BadData: {
            std::string what = decoder->fault() ? decoder->fault() : "corrupt packed data";
            // Only RAR 5.0 can tell a wrong password; elsewhere it looks like damage.
            if (input.keyUnvouched()) what += " (or wrong password)";
            // The fault is tagged with the input position where decoding stopped.
            return Status(Fault::BadData, std::move(what)).at("data", input.position());
        }
        case Result::NoMemory:
            // The size is shown in KiB, so 4194304 bytes print as 4096 KiB.
            return Status(Fault::NoMemory, "no memory for a dictionary of " + std::to_string(e.dictionarySize >> 10) + " KiB");
        case Result::UnknownFormat:
            return Status(Fault::UnknownFormat, "unknown packing feature");
        case Result::Aborted:
            return outputStatus(out);
    }
    // This is reached only if r holds a value outside the listed enumerators.
    return Fault::Unknown;
}

Status DecoderSet::verify(const EntryInput& in, EntryOutput& out) {
    // A key that no check value vouched for turns a wrong password into a checksum mismatch.
    const char* suffix = in.keyUnvouched() ? " (or wrong password)" : "";
    const EntryDecryptor* decryptor = in.decryptor();
    // The last part's header holds the checksum of the whole entry.
    const Entry& last = in.part();
    // A BLAKE2sp hash, when present, is checked instead of the CRC-32. If neither is present, the
    // entry passes.
    if (last.hasHash) {
        auto hash = out.hash();
        // With keyed checksums the computed value is converted into the stored form before
        // comparing, not the other way round.
        if (decryptor) hash = decryptor->storedHash(hash);
        return hash == last.hash ? Status() : Status(Fault::BadData, std::string("BLAKE2sp mismatch") + suffix);
    }
    if (last.hasCrc) {
        std::uint32_t crc = out.crc();
        if (decryptor) crc = decryptor->storedCrc32(crc);
        return crc == last.crc ? Status() : Status(Fault::BadData, std::string("CRC-32 mismatch") + suffix);
    }
    return {};
}

}  // namespace unrar
