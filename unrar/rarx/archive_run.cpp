/*
 * Runs one rarx command over one archive through the library's C API. Run::open makes the handle,
 * sets the password and reopens at the set's first volume when needed. operator() then reads the
 * headers in a loop and sends each entry to process when the Selection takes its name, else to
 * skip. Every failure passes through fail, which keeps only the first code in failure_; status
 * turns failure_, unmatched_ and kept_ into the exit status. Run owns h_ and closes it in its
 * destructor, and data_ receives the entries' data only for the print command.
 */
#include "archive_run.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data_output.h"
#include "exit_codes.h"
#include "listing.h"
#include "messages.h"
#include "password.h"
#include "selection.h"
#include "terminal_text.h"
#include "unrar.h"

namespace rarx {

namespace {

// A failure of the entry alone (a kept file too) goes on; one of the target or the archive ends
// the run.
bool goesOn(HANDLE h) { return RARLastFailureScope(h) == RAR_SCOPE_ENTRY; }

// Maps the command line's choice for existing files onto the library's overwrite mode. The return
// after the switch covers a value outside the enum.
int overwriteMode(Existing e) {
    switch (e) {
        case Existing::Replace: return RAR_OVERWRITE_ALL;
        case Existing::Keep: return RAR_OVERWRITE_NONE;
        case Existing::KeepNewer: return RAR_OVERWRITE_OLDER;
    }
    return RAR_OVERWRITE_ALL;
}

class Run {
public:
    explicit Run(const Options& o)
        : o_(o), selection_(o.patterns, o.excludes), password_(o.password), havePassword_(o.havePassword) {}
    ~Run() {
        if (h_) RARCloseArchive(h_);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    int operator()();

private:
    bool open();
    // False when the run cannot go on.
    bool process(const RAREntryInfo& entry);
    bool skip(const RAREntryInfo& entry);
    // Records a failure of the entry (or of the archive, name empty) and says it.
    void fail(int code, const std::string& name, bool encrypted);
    void askOnce();
    int status() const;

    // Held by reference: runArchive builds the Run and calls it in one expression, so the Options
    // outlive it.
    const Options& o_;
    Selection selection_;
    std::string password_;
    bool havePassword_;
    HANDLE h_ = nullptr;
    // Filled by the library at open, and only for a verbose listing; it stays empty otherwise.
    std::vector<char> comment_;
    std::string commentText_;
    DataOutput data_;
    VerboseListing listing_;
    // The library code of the first failure, 0 while there is none; later failures are reported
    // but do not replace it.
    int failure_ = 0;
    // Set when an existing file was kept (ERAR_EXISTS). It gives kExitKept only when nothing
    // failed and every pattern matched.
    bool kept_ = false;
    bool unmatched_ = false;
};

// Asks at most once per run, and only on a terminal. havePassword_ stays true afterwards, so a
// wrong password is not asked for again, and the new password goes straight to the open handle.
void Run::askOnce() {
    if (havePassword_ || !haveTerminal()) return;
    password_ = askPassword("Password for " + o_.archive + ": ");
    havePassword_ = true;
    RARSetPassword(h_, password_.data());
}

void Run::fail(int code, const std::string& name, bool encrypted) {
    // A kept file is reported with the library's message but never recorded as a failure.
    if (code == ERAR_EXISTS) {
        kept_ = true;
        report(o_.archive, RARLastMessage(h_));
        return;
    }
    // Once a write to standard output has failed, that error is reported and recorded as
    // ERAR_EWRITE in place of the library's code for the entry.
    if (data_.error() != 0) {
        if (failure_ == 0) failure_ = ERAR_EWRITE;
        reportProgram(std::string("standard output: ") + std::strerror(data_.error()));
        return;
    }
    if (failure_ == 0) failure_ = code;
    // Without any password, an encrypted entry or encrypted header points to -p rather than
    // showing the library's message.
    if (encrypted && !havePassword_) {
        report(o_.archive, name.empty() ? "the headers are encrypted: give the password with -p"
                                        : name + ": encrypted: give the password with -p");
        return;
    }
    const char* message = RARLastMessage(h_);
    // The library's own last message comes first; without one, the code's text is used, prefixed
    // with the entry name when there is one.
    report(o_.archive, *message ? std::string(message) : (name.empty() ? "" : name + ": ") + codeText(code));
}

bool Run::open() {
    RAROpenArchiveData open{};
    open.ArcName = const_cast<char*>(o_.archive.c_str());
    open.OpenMode = o_.command == Command::List ? RAR_OM_LIST : RAR_OM_EXTRACT;
    if (o_.command == Command::List && o_.verbose) {
        // The buffer is zeroed by resize, and one byte less than its size is announced: 65536
        // bytes, 65535 given, so the last byte is never written.
        comment_.resize(65536);
        open.CmtBuf = comment_.data();
        open.CmtBufSize = static_cast<unsigned>(comment_.size() - 1);
    }
    // Ctrl-C, a closed terminal or a logout leave no partial file behind.
    if (o_.command == Command::Extract) RARRemovePartialFilesOnSignals();
    h_ = RAROpenArchive(&open);
    if (!h_) {
        // No handle was made, so the code comes from OpenResult and the message is asked for with
        // a null handle.
        failure_ = static_cast<int>(open.OpenResult);
        const char* message = RARLastMessage(nullptr);
        report(o_.archive, *message ? message : codeText(failure_));
        return false;
    }
    const bool encryptedHeaders = open.Flags & RAR_ARCHIVE_ENCRYPTED_HEADERS;
    // A bare -p always asks. Encrypted headers ask only when no password was given and a terminal
    // is there.
    if (o_.askPassword || (encryptedHeaders && !havePassword_ && haveTerminal())) {
        password_ = askPassword("Password for " + o_.archive + ": ");
        havePassword_ = true;
    }
    // Set before RAROpenFirstVolume, since the encrypted headers read there need it.
    if (havePassword_) RARSetPassword(h_, password_.data());
    // A later volume starts the set from its first one, as encrypted headers must be read from it.
    const bool laterVolume = (open.Flags & RAR_ARCHIVE_VOLUME) && !(open.Flags & RAR_ARCHIVE_FIRST_VOLUME);
    if (encryptedHeaders || laterVolume) {
        int rc = RAROpenFirstVolume(h_, &open);
        if (rc != ERAR_SUCCESS) {
            fail(rc, "", encryptedHeaders);
            return false;
        }
    }
    // A comment too long for the buffer (ERAR_SMALL_BUF) is kept too; CmtSize bytes are copied in
    // both cases.
    if (open.CmtBuf && (open.CmtState == 1 || open.CmtState == ERAR_SMALL_BUF))
        commentText_.assign(open.CmtBuf, open.CmtSize);
    // Only the print command registers the data callback, with data_ as its self pointer.
    if (o_.command == Command::Print) RARSetCallbacks(h_, nullptr, DataOutput::take, &data_);
    RARSetOverwriteMode(h_, overwriteMode(o_.existing));
    RARSetThreads(h_, o_.threads);
    return true;
}

// Moves past an entry that is not selected. A failure here is still reported, and the run goes on
// only when the failure belongs to the entry alone.
bool Run::skip(const RAREntryInfo& entry) {
    int done = RARProcessFile(h_, RAR_SKIP, nullptr, nullptr);
    if (done == ERAR_SUCCESS) return true;
    fail(done, entry.FileName, entry.Flags & RHDF_ENCRYPTED);
    return goesOn(h_);
}

bool Run::process(const RAREntryInfo& entry) {
    const std::string name = entry.FileName;
    const bool encrypted = entry.Flags & RHDF_ENCRYPTED;
    if (o_.command == Command::List) {
        // Past its parts, a split entry knows its whole checksum and packed size.
        int done = RARProcessFile(h_, RAR_SKIP, nullptr, nullptr);
        RAREntryInfo whole{};
        whole.StructSize = sizeof whole;
        if (RARGetEntryInfo(h_, &whole) != ERAR_SUCCESS) whole = entry;
        if (o_.verbose)
            listing_.entry(whole);
        else
            printEntryLine(whole);
        // The line is printed before the failure is reported, so even an entry that fails to skip
        // appears in the listing.
        if (done == ERAR_SUCCESS) return true;
        fail(done, name, encrypted);
        return goesOn(h_);
    }
    // A directory has no data to print, so print passes over it.
    if (o_.command == Command::Print && (entry.Flags & RHDF_DIRECTORY)) return skip(entry);
    // The password is asked for at the first encrypted entry that is not skipped, not before.
    if (encrypted) askOnce();
    const char* dest = o_.directory.empty() ? nullptr : o_.directory.c_str();
    const int operation = o_.command == Command::Extract ? RAR_EXTRACT : RAR_TEST;
    // Only extraction gets a destination; test and print pass null. Print runs as a test, and its
    // data arrives through the callback.
    int done = RARProcessFile(h_, operation, operation == RAR_EXTRACT ? const_cast<char*>(dest) : nullptr, nullptr);
    if (o_.command != Command::Print) {
        const char* word = done == ERAR_SUCCESS ? "OK" : done == ERAR_EXISTS ? "KEPT" : "FAILED";
        std::printf("%s\t%s\n", word, terminalSafe(entry.FileName).c_str());
    }
    if (done == ERAR_SUCCESS) return true;
    fail(done, name, encrypted);
    // A failed write to standard output ends the run even when the library sees the failure as the
    // entry's alone.
    return goesOn(h_) && data_.error() == 0;
}

// The order of precedence is first failure, then unmatched pattern, then kept file. For example, a
// kept file together with an unmatched pattern gives kExitNoMatch.
int Run::status() const {
    if (failure_ != 0) return failure_;
    if (unmatched_) return kExitNoMatch;
    return kept_ ? kExitKept : kExitOk;
}

int Run::operator()() {
    if (!open()) return status();
    if (o_.command == Command::List && o_.verbose) listing_.header();
    RARHeaderData header{};
    int rc;
    while ((rc = RARReadHeader(h_, &header)) == ERAR_SUCCESS) {
        RAREntryInfo entry{};
        entry.StructSize = sizeof entry;
        // Entry info is read for every header, because RARHeaderData alone is not what process,
        // skip and the Selection use.
        if (RARGetEntryInfo(h_, &entry) != ERAR_SUCCESS) break;
        const bool go = selection_.takes(entry.FileName) ? process(entry) : skip(entry);
        if (!go) break;
    }
    // What stopped the headers; an entry's failure was told above (after a break, rc is a success).
    if (rc != ERAR_SUCCESS && rc != ERAR_END_ARCHIVE) fail(rc, "", false);
    if (o_.command == Command::List && o_.verbose) listing_.footer(commentText_);
    // Only a run that saw every entry knows that a pattern matched none.
    if (rc == ERAR_END_ARCHIVE) {
        for (const std::string& pattern : selection_.unmatched()) {
            report(o_.archive, pattern + ": no entry matches");
            unmatched_ = true;
        }
    }
    return status();
}

}  // namespace

// The temporary Run closes its handle in its destructor as soon as the status is returned.
int runArchive(const Options& options) { return Run(options)(); }

}  // namespace rarx
