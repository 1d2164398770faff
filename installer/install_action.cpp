// Start-up of the main window, and the INSTALL and EXIT actions.
#include "button_frames.h"
#include "current_dir.h"
#include "file_search.h"
#include "label.h"
#include "progress_bar.h"
#include "unit1.h"

namespace {

// The archive search's filter admits the archive attribute only, so hidden, system and
// directory entries are skipped.
constexpr int kArchiveFilter = vcl::faArchive;

}  // namespace

void TForm1::FormCreate(vcl::TObject*) {
    DestDir = "c:\\tmp";
    StartDir = vcl::GetCurrentDir();
    ReadReleaseTitle();
}

std::string TForm1::LastArchive() {
    std::string last;
    vcl::TSearchRec found;
    if (vcl::FindFirst("*.rar", kArchiveFilter, found) == 0) {
        do last = found.Name;
        while (vcl::FindNext(found) == 0);
    }
    vcl::FindClose(found);
    return last;
}

void TForm1::RunExtraction(bool showHeaderAfter) {
    // The idle look comes back also when an error escapes the run, before its box is shown.
    struct BackToIdle {
        TForm1& form;
        bool showHeader;
        ~BackToIdle() {
            form.FRunning = false;
            form.ProgressBar->Hide();
            form.label1->Hide();
            if (showHeader) form.Header->Show();
        }
    } idle{*this, showHeaderAfter};
    ProgressBar->Show();
    label1->Show();
    FRunning = true;
    RAR->Extract();
}

bool TForm1::AimAtReleaseArchive() {
    vcl::ChDir(StartDir);
    const std::string archive = NamedArchive.empty() ? LastArchive() : NamedArchive;
    if (archive.empty()) return false;
    RAR->ArchiveName = archive;
    RAR->TargetDir = DestDir;
    return true;
}

void TForm1::ccGraphicButton1Click(vcl::TObject*) {
    if (FRunning) return;
    ccGraphicButton1->SetCurrentButton(frames::Pressed);  // INSTALL gives no beep
    if (!AimAtReleaseArchive()) return;
    Header->Hide();
    RunExtraction(true);
}

void TForm1::ccGraphicButton4Click(vcl::TObject*) {
    frames::Press(ccGraphicButton4);
    Close();
}
