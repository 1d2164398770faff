#include "rararc.h"

#include <algorithm>
#include <cstring>

#include "archivesession.h"
#include "current_dir.h"

namespace rararc {

namespace {
void PointRecords(RunState& run, unsigned openMode) {
    RunRecords& r = *run.records;
    r.open.ArcName = run.arcName.data();
    r.open.OpenMode = openMode;
    r.open.CmtBuf = r.comment.Text;
    r.open.CmtBufSize = CommentBufferSize;
    r.header.CmtBuf = r.comment.Text;
    r.header.CmtBufSize = CommentBufferSize;
}

// A name cut to fit a record's field, at a character boundary.
template <std::size_t N>
void CopyName(const std::string& name, char (&field)[N]) {
    std::size_t n = std::min(name.size(), N - 1);
    while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    std::memcpy(field, name.data(), n);
    field[n] = '\0';
}

bool EncryptedHeaders(unsigned flags) { return (flags & RAR_ARCHIVE_ENCRYPTED_HEADERS) != 0; }

// Encrypted headers need the password before the first of them; a run that began in the middle of
// a set would miss the entries that begin before its volume.
bool StartsElsewhere(unsigned flags) {
    const bool laterVolume = (flags & RAR_ARCHIVE_VOLUME) != 0 && (flags & RAR_ARCHIVE_FIRST_VOLUME) == 0;
    return laterVolume || EncryptedHeaders(flags);
}

// The header record that asks for the password of an archive's headers: the archive stands in
// for an entry. The comment buffer stays the run's.
void NameArchive(RARHeaderData& header, const std::string& name) {
    char* cmtBuf = header.CmtBuf;
    const unsigned int cmtBufSize = header.CmtBufSize;
    header = RARHeaderData{};
    header.CmtBuf = cmtBuf;
    header.CmtBufSize = cmtBufSize;
    CopyName(name, header.ArcName);
    CopyName(name, header.FileName);
    header.Flags = RHDF_ENCRYPTED;
}
}  // namespace

TRAR::TRAR(vcl::TComponent* AOwner) : TComponent(AOwner) {
    FFilesToExtract.SetSorted(true);
    FFilesToTest.SetSorted(true);
}

bool TRAR::Extract() { return ExtractOrTest(RunKind::Extract); }

bool TRAR::Test() { return ExtractOrTest(RunKind::Test); }

void TRAR::RaiseError(int Code) {
    if (OnError) OnError(this, Code);
}

void TRAR::RethrowPending() {
    if (FPending) std::rethrow_exception(std::exchange(FPending, nullptr));
}

bool TRAR::EndOfEntries(int Code) {
    if (Code == ERAR_END_ARCHIVE) return true;
    // A broken or missing next volume ends the entries as well: the rest of the archive is lost.
    RaiseError(Code);
    return false;
}

void TRAR::SetPassword(RunState& Run) {
    const HANDLE handle = Run.handle.Get();
    if (OnReqPassword) {
        OnReqPassword(this, Run.records->header, Run.password);
        if (!Run.password.empty()) RARSetPassword(handle, Run.password.data());
    }
    if (!OnWrongPassword || Run.askedAgain || RARCheckPassword(handle) != ERAR_WRONG_PASSWORD) return;
    Run.askedAgain = true;
    std::string again = Run.password;
    if (OnWrongPassword(this, Run.records->header, again) && !again.empty()) {
        Run.password = std::move(again);
        RARSetPassword(handle, Run.password.data());
    }
}

bool TRAR::OpenRun(RunState& Run, unsigned OpenMode) {
    // The library gets native names: the Windows form ("c:\tmp") goes through the drive table.
    Run.arcName = vcl::ResolvePath(ArchiveName);
    PointRecords(Run, OpenMode);
    RunRecords& records = *Run.records;
    Run.handle.Reset(RAROpenArchive(&records.open));
    records.comment.Size = static_cast<std::int32_t>(records.open.CmtSize);
    int code = static_cast<int>(records.open.OpenResult);
    bool volumeCallbackSet = false;
    if (code == 0 && StartsElsewhere(records.open.Flags)) {
        if (EncryptedHeaders(records.open.Flags)) {
            NameArchive(records.header, ArchiveName);
            SetPassword(Run);
        }
        if (OnVolumeChange) {
            RARSetChangeVolProc(Run.handle.Get(), VolumeChangeCallback);
            volumeCallbackSet = true;
        }
        code = RAROpenFirstVolume(Run.handle.Get(), &records.open);
        RethrowPending();
        records.comment.Size = static_cast<std::int32_t>(records.open.CmtSize);
    }
    if (code != 0) {
        Run.handle.Close();
        RaiseError(code);
        return false;
    }
    if (records.open.CmtState == 1 && OnComment) OnComment(this, records.comment);
    if (OnVolumeChange && !volumeCallbackSet) RARSetChangeVolProc(Run.handle.Get(), VolumeChangeCallback);
    return true;
}

bool TRAR::ExtractOrTest(RunKind Kind) {
    const bool extracting = Kind == RunKind::Extract;
    if (ArchiveName.empty()) {
        RaiseError(ERAR_BAD_ARCHIVE);
        return false;
    }
    ActiveRun active(this);
    RunState run;
    // Taken now: a handler that changes TargetDir does not move the run in progress.
    std::string destination = extracting ? vcl::NativePath(TargetDir) : std::string();
    char* destPath = destination.empty() ? nullptr : destination.data();
    if (!OpenRun(run, RAR_OM_EXTRACT)) return false;
    const HANDLE handle = run.handle.Get();
    if (extracting && OnProcessData) RARSetProcessDataProc(handle, ProcessDataCallback);

    bool result = true;
    const vcl::TStringList& selection = extracting ? FFilesToExtract : FFilesToTest;
    const RARHeaderData& header = run.records->header;
    std::string entryName;
    for (;;) {
        int code = RARReadHeader(handle, &run.records->header);
        RethrowPending();
        if (code != 0) return EndOfEntries(code) && result;
        entryName = EntryName(header);
        if (Stop) {
            Stop = false;
            return result;
        }
        int index = 0;
        if (selection.Count() > 0 && !selection.Find(entryName, index)) {
            code = RARProcessFile(handle, RAR_SKIP, destPath, nullptr);
            RethrowPending();
            if (code == 0) continue;
            RaiseError(code);
            return false;
        }
        if (extracting) {
            if (OnExtracting) OnExtracting(this, header);
            FPosition = 0;
        } else if (OnTesting) {
            OnTesting(this, header);
        }
        if ((header.Flags & RHDF_ENCRYPTED) != 0) SetPassword(run);
        code = RARProcessFile(handle, extracting ? RAR_EXTRACT : RAR_TEST, destPath, nullptr);
        const bool entryOnly = code != 0 && RARLastFailureScope(handle) == RAR_SCOPE_ENTRY;
        RethrowPending();
        if (extracting) {
            if (OnExtract) OnExtract(this, header, code == 0);
        } else if (OnTested) {
            OnTested(this, header, code == 0);
        }
        if (code == 0) continue;
        result = false;
        RaiseError(code);
        // A failure of the target (read-only, full, not ours to write) or of the archive would
        // come back at every entry that follows: one report ends the run.
        if (!entryOnly) return false;
    }
}

void TRAR::List() {
    // Without a name there is nothing to hand the library.
    if (ArchiveName.empty()) {
        RaiseError(ERAR_BAD_ARCHIVE);
        return;
    }
    ActiveRun active(this);
    RunState run;
    if (!OpenRun(run, RAR_OM_LIST)) return;
    const HANDLE handle = run.handle.Get();

    const RARHeaderData& header = run.records->header;
    for (;;) {
        int code = RARReadHeader(handle, &run.records->header);
        RethrowPending();
        if (code != 0) {
            EndOfEntries(code);
            return;
        }
        if (OnListFile) OnListFile(this, header);
        if (Stop) {
            Stop = false;
            return;
        }
        if (header.CmtState == 1) {
            run.records->comment.Size = static_cast<std::int32_t>(header.CmtSize);
            if (OnComment) OnComment(this, run.records->comment);
        }
        code = RARProcessFile(handle, RAR_SKIP, nullptr, nullptr);
        RethrowPending();
        if (code != 0) {
            RaiseError(code);
            return;
        }
    }
}

}  // namespace rararc
