// The volumes of one archive session: the open volume, its format and main header, the place of
// the next header, header decryption, and the change to the next volume, asking the caller for
// one that is missing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "archive_block.h"
#include "caller_hooks.h"
#include "decryptor.h"
#include "status.h"
#include "volume_file.h"

namespace unrar {

class VolumeSet {
public:
    // Opens the first volume (or any one the caller names): finds the signature (also behind a
    // self-extracting stub within the first megabyte) and reads the main header. A relative name
    // is fixed against the current directory now: every later volume, and every name handed to
    // the caller, lies in that folder.
    Status openFirst(const std::string& name);
    // The next volume, asking the caller while it is missing.
    Status openNext();
    // Moves from a later volume to the first one of its set, asking for it like openNext; first
    // reads a main header that is encrypted, which needs the password.
    Status openFirstOfSet();
    // Whether the next volume is there, without asking for it.
    bool nextExists() const;

    // Reads the header at the current place without moving past it.
    Status readBlock(Block& block);
    void moveTo(std::uint64_t position) { next_ = position; }
    std::uint64_t position() const { return next_; }

    // Reads the header at the current place and moves past it. Main and encryption headers are
    // taken on the way (they change how later headers are read), so the caller gets the others.
    Status nextBlock(Block& block);

    const VolumeFile& file() const { return file_; }
    const std::string& name() const { return file_.path(); }
    const MainInfo& main() const { return main_; }
    bool solid() const { return solid_; }
    bool encryptedHeaders() const { return main_.encryptedHeaders || headerCrypt_.has_value(); }
    // RAR 5.0's archive encryption header, with the password's check value; null without one.
    const CryptParams* headerCrypt() const { return headerCrypt_ ? &*headerCrypt_ : nullptr; }
    // A volume other than its set's first: its header says so, or (RAR 1.5-2.x, whose headers do
    // not tell) it does not have the first volume's name.
    bool laterVolume() const;

    // Null: a missing volume is given up at once.
    void setVolumePrompt(VolumePrompt* prompt) { prompt_ = prompt; }
    // Null when no password is set: encrypted headers then cannot be read.
    void setHeaderDecryptor(std::unique_ptr<HeaderDecryptor> d) { headerDecryptor_ = std::move(d); }

private:
    Status openVolume(const std::string& path);
    // Opens the volume named want, asking the caller while it is missing.
    Status openAsking(std::string want);
    void takeMain(const MainInfo& main);
    // RAR 5.0 encrypts the main header with the others: it is read once the password is set.
    Status takeEncryptedMain();

    VolumeFile file_;
    HeaderFormat format_ = HeaderFormat::Unknown;
    MainInfo main_;
    bool mainTaken_ = false;
    bool solid_ = false;
    bool newNumbering_ = false;
    std::uint64_t next_ = 0;
    std::optional<CryptParams> headerCrypt_;  // RAR 5.0 archive encryption header
    VolumePrompt* prompt_ = nullptr;
    std::unique_ptr<HeaderDecryptor> headerDecryptor_;
};

}  // namespace unrar
