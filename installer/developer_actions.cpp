// Developer actions: quick runs on fixed test paths, a stop request, variants of INSTALL, DIR and
// EXIT reachable by name only, and marker captions that show the status label's mouse events.
#include "current_dir.h"
#include "dialogs.h"
#include "directory_list_box.h"
#include "drive_combo_box.h"
#include "label.h"
#include "progress_bar.h"
#include "unit1.h"

namespace {

const char kTestArchive[] = "c:\\test.rar";
const char kTestTarget[] = "c:\\rartest1";

}  // namespace

void TForm1::Button1Click(vcl::TObject*) {
    RAR->ArchiveName = kTestArchive;
    RAR->List();
}

void TForm1::Button2Click(vcl::TObject*) {
    // The status label can only be clicked during a run; a second run is not started inside it.
    if (FRunning) return;
    RAR->ArchiveName = kTestArchive;
    RAR->TargetDir = kTestTarget;
    FRunning = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{FRunning};
    RAR->Extract();
}

void TForm1::Button3Click(vcl::TObject*) {
    const bool ok = RAR->Test();
    vcl::MessageDlg(ok ? "Archive is OK" : "Archive is corrupted", vcl::mtInformation, vcl::mbOK);
}

void TForm1::StopBClick(vcl::TObject*) { RAR->Stop = true; }

void TForm1::PicInstall1Click(vcl::TObject*) {
    if (FRunning) return;
    if (!AimAtReleaseArchive()) return;
    DirectoryListBox1->Hide();
    DriveComboBox1->Hide();
    RunExtraction(false);
}

void TForm1::PicDir1Click(vcl::TObject*) { MakeDirectory(); }

void TForm1::PicExit1Click(vcl::TObject*) { Close(); }

void TForm1::label1MouseMove(vcl::TObject*, vcl::TShiftState, int, int) { label1->SetCaption("sdfdsfsdf"); }

void TForm1::label1MouseDown(vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
    label1->SetCaption("DOWNDOWNDOWN");
}

void TForm1::label1MouseUp(vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
    label1->SetCaption("UPUPUPUPUPUUP");
}

void TForm1::FormMouseMove(vcl::TObject*, vcl::TShiftState, int, int) { label1->SetCaption("werwerwerwerr"); }
