// One entry's packed bytes: its parts joined across the volumes of the set, decrypted when the
// entry is encrypted, and the last part's header, which holds the checksums of the whole entry.
#pragma once

#include <cstdint>
#include <memory>

#include "archive_block.h"
#include "crypt/key_cache.h"
#include "crypt/secret.h"
#include "decoder.h"
#include "decryptor.h"
#include "status.h"
#include "volume_set.h"

namespace unrar {

class EntryInput {
public:
    // The password and keys are the session's; both must outlive this.
    EntryInput(VolumeSet& volumes, const crypt::Secret& password, crypt::KeyCache& keys)
        : volumes_(volumes), password_(password), keys_(keys) {}
    EntryInput(const EntryInput&) = delete;
    EntryInput& operator=(const EntryInput&) = delete;

    // Goes to the entry whose first header is `first`, which must stay put while it is read.
    void start(const Block& first);
    // The entry's packed bytes to decode, decrypted when it is encrypted; null, with error set,
    // when no key can be had.
    PackedInput* open(Status& error);
    // Where the entry's next packed bytes lie in a volume, as they stand there (an unencrypted
    // entry's are its data), for a copy the system makes: the volume's file, the offset and how
    // many bytes follow in this part. A part read to its end moves on to the next one first, as
    // reading would; size 0 at the entry's end or on an error (read() then tells which).
    struct FileRun {
        int fd = -1;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
    };
    FileRun nextRun();
    // Moves past the entry's remaining parts; the first reading error, if any.
    const Status& skipRest();

    // The first error met while reading; a decoder sees only an early end.
    const Status& readError() const { return error_; }
    // Where in the open volume reading got to.
    std::uint64_t position() const { return pos_; }
    // The part being read; once all are read, the last, whose header has the entry's checksums.
    const Entry& part() const { return part_; }
    // The packed bytes of the parts reached so far.
    std::uint64_t packedSoFar() const { return packed_; }
    // The entry's decryptor, once open() made one: it keys the stored checksums.
    const EntryDecryptor* decryptor() const { return decryptor_.get(); }
    // A key that no check value vouched for: a wrong password then looks like damaged data.
    bool keyUnvouched() const { return decryptor_ && !first_->crypt.hasCheck; }

private:
    class Parts : public PackedInput {
    public:
        explicit Parts(EntryInput& in) : in_(in) {}
        std::size_t read(std::uint8_t* dst, std::size_t n) override { return in_.read(dst, n); }
        std::uint64_t readableAhead() const override { return in_.readableAhead(); }

    private:
        EntryInput& in_;
    };

    std::size_t read(std::uint8_t* dst, std::size_t n);
    std::uint64_t readableAhead() const;
    // Bytes of the open volume from where reading got to.
    std::uint64_t leftInFile() const;
    Status continuePart();

    VolumeSet& volumes_;
    const crypt::Secret& password_;
    crypt::KeyCache& keys_;
    const Entry* first_ = nullptr;
    Entry part_;
    std::uint64_t pos_ = 0;
    std::uint64_t left_ = 0;
    std::uint64_t packed_ = 0;
    Status error_;
    Parts parts_{*this};
    std::unique_ptr<EntryDecryptor> decryptor_;
    std::unique_ptr<PackedInput> plain_;
};

}  // namespace unrar
