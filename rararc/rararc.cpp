#include "rararc.h"

#include <cstring>
#include <memory>

#include "archivesession.h"
#include "current_dir.h"

namespace rararc {

namespace {
// One run's records, allocated once and reused for every entry; the comment record's text is the
// comment buffer of the open record and the header record alike.
struct RunRecords {
    RAROpenArchiveData open{};
    RARHeaderData header{};
    TComment comment{};
};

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

// After a successful open: the archive comment, then the volume callback.
void StartRun(TRAR& rar, RunRecords& records, HANDLE handle) {
    if (records.open.CmtState == 1 && rar.OnComment) rar.OnComment(&rar, records.comment);
    if (rar.OnVolumeChange) RARSetChangeVolProc(handle, VolumeChangeCallback);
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
    if (records->open.OpenResult != 0) {
        handle.Close();
        RaiseError(static_cast<int>(records->open.OpenResult));
        return false;
    }
    StartRun(*this, *records, handle.Get());
    if (extracting && OnProcessData) RARSetProcessDataProc(handle.Get(), ProcessDataCallback);

    const vcl::TStringList& selection = extracting ? FFilesToExtract : FFilesToTest;
    const RARHeaderData& header = records->header;
    std::string entryName;
    std::string password;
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
        if (code != ERAR_BAD_DATA && code != ERAR_ECREATE) return false;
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
    if (records->open.OpenResult != 0) {
        RaiseError(static_cast<int>(records->open.OpenResult));
        return;
    }
    StartRun(*this, *records, handle.Get());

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
