#include "rararc.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "archivesession.h"
#include "current_dir.h"

namespace rararc {

namespace {
std::unique_ptr<RunRecords> OpenRecords(std::string& arcName, unsigned int openMode) {
    auto records = std::make_unique<RunRecords>();
    records->open.ArcName = arcName.data();
    records->open.OpenMode = openMode;
    records->open.CmtBuf = records->comment.Text;
    records->open.CmtBufSize = CommentBufferSize;
    records->header.CmtBuf = records->comment.Text;
    records->header.CmtBufSize = CommentBufferSize;
    return records;
}

// A name cut to fit a record's field, at a character boundary.
template <std::size_t N>
void CopyName(const std::string& name, char (&field)[N]) {
    std::size_t n = std::min(name.size(), N - 1);
    while (n > 0 && n < name.size() && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
    std::memcpy(field, name.data(), n);
    field[n] = '\0';
}

// Encrypted headers need the password before the first of them; a run that began in the middle of
// a set would miss the entries that begin before its volume.
bool StartsElsewhere(unsigned int flags) {
    const bool laterVolume = (flags & RAR_ARCHIVE_VOLUME) != 0 && (flags & RAR_ARCHIVE_FIRST_VOLUME) == 0;
    return laterVolume || (flags & RAR_ARCHIVE_ENCRYPTED_HEADERS) != 0;
}

// After a good open (and the move to the first volume): the archive comment, then the volume
// callback unless the move installed it.
void StartRun(TRAR& rar, RunRecords& records, HANDLE handle, bool volumeCallbackSet) {
    if (records.open.CmtState == 1 && rar.OnComment) rar.OnComment(&rar, records.comment);
    if (rar.OnVolumeChange && !volumeCallbackSet) RARSetChangeVolProc(handle, VolumeChangeCallback);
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

int TRAR::OpenedAtFirstVolume(HANDLE Handle, RunRecords& Records, std::string& Password, bool& Moved) {
    Moved = false;
    if (Records.open.OpenResult != 0) return static_cast<int>(Records.open.OpenResult);
    if (!StartsElsewhere(Records.open.Flags)) return 0;
    Moved = true;
    if ((Records.open.Flags & RAR_ARCHIVE_ENCRYPTED_HEADERS) != 0 && OnReqPassword) {
        NameArchive(Records.header, ArchiveName);
        OnReqPassword(this, Records.header, Password);
        if (!Password.empty()) RARSetPassword(Handle, Password.data());
    }
    if (OnVolumeChange) RARSetChangeVolProc(Handle, VolumeChangeCallback);
    const int code = RAROpenFirstVolume(Handle, &Records.open);
    RethrowPending();
    Records.comment.Size = static_cast<std::int32_t>(Records.open.CmtSize);
    return code;
}

bool TRAR::ExtractOrTest(RunKind Kind) {
    const bool extracting = Kind == RunKind::Extract;
    bool result = true;
    if (ArchiveName.empty()) {
        RaiseError(ERAR_BAD_ARCHIVE);
        return false;
    }
    ActiveRun active(this);
    // The library gets native names: the Windows form ("c:\tmp") goes through the drive table.
    std::string arcName = vcl::ResolvePath(ArchiveName);
    auto records = OpenRecords(arcName, RAR_OM_EXTRACT);
    ArchiveHandle handle(RAROpenArchive(&records->open));
    records->comment.Size = static_cast<std::int32_t>(records->open.CmtSize);
    // Taken now: a handler that changes TargetDir does not move the run in progress.
    std::string destination = extracting ? vcl::NativePath(TargetDir) : std::string();
    char* destPath = destination.empty() ? nullptr : destination.data();
    std::string password;
    bool moved = false;
    const int opened = OpenedAtFirstVolume(handle.Get(), *records, password, moved);
    if (opened != 0) {
        handle.Close();
        RaiseError(opened);
        return false;
    }
    StartRun(*this, *records, handle.Get(), moved);
    if (extracting && OnProcessData) RARSetProcessDataProc(handle.Get(), ProcessDataCallback);

    const vcl::TStringList& selection = extracting ? FFilesToExtract : FFilesToTest;
    const RARHeaderData& header = records->header;
    std::string entryName;
    for (;;) {
        int code = RARReadHeader(handle.Get(), &records->header);
        RethrowPending();
        if (code != 0) {
            if (code == ERAR_BAD_DATA) {
                RaiseError(code);
                result = false;
            }
            return result;
        }
        entryName = EntryName(header);
        if (Stop) {
            Stop = false;
            return result;
        }
        int index = 0;
        if (selection.Count() > 0 && !selection.Find(entryName, index)) {
            code = RARProcessFile(handle.Get(), RAR_SKIP, destPath, nullptr);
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
        if ((header.Flags & RHDF_ENCRYPTED) != 0 && OnReqPassword) {
            OnReqPassword(this, header, password);
            if (!password.empty()) RARSetPassword(handle.Get(), password.data());
        }
        code = RARProcessFile(handle.Get(), extracting ? RAR_EXTRACT : RAR_TEST, destPath, nullptr);
        RethrowPending();
        if (extracting) {
            if (OnExtract) OnExtract(this, header, code == 0);
        } else if (OnTested) {
            OnTested(this, header, code == 0);
        }
        if (code == 0) continue;
        result = false;
        RaiseError(code);
        // An entry that is damaged, cannot be created or has another password spoils only itself.
        if (code != ERAR_BAD_DATA && code != ERAR_ECREATE && code != ERAR_WRONG_PASSWORD) return false;
    }
}

void TRAR::List() {
    // Without a name there is nothing to hand the library.
    if (ArchiveName.empty()) {
        RaiseError(ERAR_BAD_ARCHIVE);
        return;
    }
    ActiveRun active(this);
    std::string arcName = vcl::ResolvePath(ArchiveName);
    auto records = OpenRecords(arcName, RAR_OM_LIST);
    ArchiveHandle handle(RAROpenArchive(&records->open));
    records->comment.Size = static_cast<std::int32_t>(records->open.CmtSize);
    std::string password;
    bool moved = false;
    const int opened = OpenedAtFirstVolume(handle.Get(), *records, password, moved);
    if (opened != 0) {
        RaiseError(opened);
        return;
    }
    StartRun(*this, *records, handle.Get(), moved);

    const RARHeaderData& header = records->header;
    int code = 0;
    for (;;) {
        code = RARReadHeader(handle.Get(), &records->header);
        RethrowPending();
        if (code != 0) break;
        if (OnListFile) OnListFile(this, header);
        if (Stop) {
            Stop = false;
            return;
        }
        if (header.CmtState == 1) {
            records->comment.Size = static_cast<std::int32_t>(header.CmtSize);
            if (OnComment) OnComment(this, records->comment);
        }
        code = RARProcessFile(handle.Get(), RAR_SKIP, nullptr, nullptr);
        RethrowPending();
        if (code != 0) {
            RaiseError(code);
            return;
        }
    }
    if (code == ERAR_BAD_DATA) RaiseError(code);
}

}  // namespace rararc
