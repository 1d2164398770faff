// What the main window shows and answers while the archive component runs.
#include "application.h"
#include "dialogs.h"
#include "label.h"
#include "progress_bar.h"
#include "archive_password.h"
#include "progress_scale.h"
#include "unit1.h"

namespace {

std::int64_t UnpackedSize(const RARHeaderData& header) {
    return static_cast<std::int64_t>((std::uint64_t{header.UnpSizeHigh} << 32) | header.UnpSize);
}

// Entries of this size and more come in blocks far apart.
constexpr std::int64_t kLargeEntry = std::int64_t{1} << 20;

}  // namespace

void TForm1::PumpMessages(bool everyCall) {
    // Entries and blocks come by the thousand a second; handing the messages over for each would
    // cost more than the extraction. Once a frame keeps every click taken within a frame of it.
    if (vcl::Application && (everyCall || FPumpPace.Due())) vcl::Application->ProcessMessages();
}

void TForm1::SetProgress(std::int64_t position) { ProgressBar->SetPosition(ScaledProgress(position, FEntrySize)); }

void TForm1::RARExtracting(vcl::TObject*, const RARHeaderData& eFile) {
    label1->SetCaption(rararc::EntryName(eFile));
    FEntrySize = UnpackedSize(eFile);
    ProgressBar->SetParams(0, ScaledProgress(FEntrySize, FEntrySize));
    ProgressBar->SetPosition(0);
    PumpMessages();
}

int TForm1::RARProcessData(vcl::TObject*, unsigned char*, int, std::int64_t Position) {
    SetProgress(Position);
    // A large entry's blocks come far apart: handing the messages over at each of them cost
    // nothing, and paced alone a 1 GiB install finished 10-15 % later (its file closed later,
    // for the same CPU).
    PumpMessages(FEntrySize >= kLargeEntry);
    return 1;
}

void TForm1::RARExtract(vcl::TObject*, const RARHeaderData&, bool) {}

int TForm1::VolumeChange(vcl::TObject*, char* ArcName, int Mode) {
    if (Mode != RAR_VOL_ASK) return 1;
    // OK looks for the volume again; Cancel gives up on it, which ends the run.
    int answer = vcl::MessageDlg("Insert disk with " + std::string(ArcName), vcl::mtInformation,
                                 vcl::mbOK | vcl::mbCancel);
    return answer == vcl::mrOk ? 1 : -1;
}

void TForm1::RARComment(vcl::TObject*, const rararc::TComment&) {
    vcl::MessageDlg("Comment present", vcl::mtInformation, vcl::mbOK);
}

void TForm1::RARError(vcl::TObject*, int Error) {
    vcl::MessageDlg(rararc::TRAR::GetErrorText(Error), vcl::mtError, vcl::mbOK);
}

void TForm1::RARReqPassword(vcl::TObject*, const RARHeaderData& eFile, std::string& Password) {
    vcl::MessageDlg("Password required by " + rararc::EntryName(eFile),
                    vcl::mtInformation, vcl::mbOK);
    // The component hands back this run's earlier answer: a password the user typed stays.
    if (Password.empty()) Password = ArchivePassword();
}

bool TForm1::RARWrongPassword(vcl::TObject*, const RARHeaderData& eFile, std::string& Password) {
    return vcl::PasswordQuery("Password", "Enter password for " + rararc::EntryName(eFile), Password);
}

void TForm1::RARTested(vcl::TObject*, const RARHeaderData&, bool) { PumpMessages(); }

void TForm1::RARListFile(vcl::TObject*, const RARHeaderData&) { PumpMessages(); }
