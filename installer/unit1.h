// The main window: the release title, the six skinned buttons, the target directory controls and
// the archive component whose events it turns into what the user sees during an install.
#pragma once

#include <cstdint>
#include <string>

#include "events.h"
#include "form.h"
#include "frame_pace.h"
#include "rararc.h"

namespace vcl {
class TDirectoryListBox;
class TDriveComboBox;
class TEdit;
class TImage;
class TLabel;
class TOpenDialog;
class TProgressBar;
}  // namespace vcl
namespace gbutton {
class TccGraphicButton;
}  // namespace gbutton

// The two directory values of the program: where it was started, and where INSTALL extracts to.
extern std::string StartDir;
extern std::string DestDir;
// The archive named on the command line, a bare name in StartDir; "" when none was named, and
// INSTALL then takes the last "*.rar" of StartDir.
extern std::string NamedArchive;

class TForm1 : public vcl::TForm {
public:
    // description: the window description to read; tests hand their own.
    explicit TForm1(vcl::TComponent* AOwner, const std::string& description = ":/installer/Unit1.form");

    rararc::TRAR* RAR = nullptr;
    vcl::TProgressBar* ProgressBar = nullptr;
    vcl::TLabel* label1 = nullptr;
    vcl::TOpenDialog* OpenDialog1 = nullptr;
    vcl::TImage* Image1 = nullptr;
    vcl::TDirectoryListBox* DirectoryListBox1 = nullptr;
    vcl::TDriveComboBox* DriveComboBox1 = nullptr;
    vcl::TLabel* Header = nullptr;
    vcl::TLabel* but6 = nullptr;
    vcl::TEdit* Edit1 = nullptr;
    gbutton::TccGraphicButton* ccGraphicButton1 = nullptr;
    gbutton::TccGraphicButton* ccGraphicButton2 = nullptr;
    gbutton::TccGraphicButton* ccGraphicButton3 = nullptr;
    gbutton::TccGraphicButton* ccGraphicButton4 = nullptr;
    gbutton::TccGraphicButton* ccGraphicButton5 = nullptr;
    gbutton::TccGraphicButton* ccGraphicButton6 = nullptr;

    // Start-up and the INSTALL and EXIT actions.
    void FormCreate(vcl::TObject* Sender);
    void ccGraphicButton1Click(vcl::TObject* Sender);
    void ccGraphicButton4Click(vcl::TObject* Sender);

    // The archive component's events during a run.
    void RARExtracting(vcl::TObject* Sender, const RARHeaderData& eFile);
    int RARProcessData(vcl::TObject* Sender, unsigned char* Addr, int BlockSize, std::int64_t Position);
    void RARExtract(vcl::TObject* Sender, const RARHeaderData& eFile, bool Result);
    int VolumeChange(vcl::TObject* Sender, char* ArcName, int Mode);
    void RARComment(vcl::TObject* Sender, const rararc::TComment& Comment);
    void RARError(vcl::TObject* Sender, int Error);
    void RARReqPassword(vcl::TObject* Sender, const RARHeaderData& eFile, std::string& Password);
    bool RARWrongPassword(vcl::TObject* Sender, const RARHeaderData& eFile, std::string& Password);
    void RARTested(vcl::TObject* Sender, const RARHeaderData& eFile, bool Result);
    void RARListFile(vcl::TObject* Sender, const RARHeaderData& ListedFile);

    // The target directory: DIR makes one, OK takes the current one.
    void ccGraphicButton5Click(vcl::TObject* Sender);
    void ccGraphicButton6Click(vcl::TObject* Sender);

    // INFO and ABOUT show the other two windows.
    void ccGraphicButton2Click(vcl::TObject* Sender);
    void ccGraphicButton3Click(vcl::TObject* Sender);

    // The buttons' frames follow the pointer.
    void ccGraphicButton1MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void ccGraphicButton2MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void ccGraphicButton3MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void ccGraphicButton4MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void ccGraphicButton5MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void ccGraphicButton6MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void Image1MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);

    // Developer actions.
    void FormMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void label1MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void label1MouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    void label1MouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
    void Button1Click(vcl::TObject* Sender);
    void Button2Click(vcl::TObject* Sender);
    void Button3Click(vcl::TObject* Sender);
    void StopBClick(vcl::TObject* Sender);
    void PicInstall1Click(vcl::TObject* Sender);
    void PicDir1Click(vcl::TObject* Sender);
    void PicExit1Click(vcl::TObject* Sender);

    // True while an extraction started by INSTALL, PicInstall1Click or Button2Click is in progress.
    bool Running() const { return FRunning; }

private:
    // The archive search of INSTALL: the last "*.rar" of the current directory, or "".
    static std::string LastArchive();
    // Changes to StartDir and points RAR at the release's archive (NamedArchive, or else the last
    // one there) and DestDir; false when there is none.
    bool AimAtReleaseArchive();
    // Runs one extraction of RAR with the bar and the status label shown; they are hidden again
    // afterwards, also when an error escapes the run.
    void RunExtraction(bool showHeaderAfter);
    void ReadReleaseTitle();
    void MakeDirectory();
    // Sets the bar for the current entry, scaled into the bar's range when it is 2 GiB or more.
    void SetProgress(std::int64_t position);
    // Hands the pending messages over during a run, at most once a display frame, or at every
    // call when asked.
    void PumpMessages(bool everyCall = false);

    bool FRunning = false;
    vcl::TFramePace FPumpPace;
    std::int64_t FEntrySize = 0;
};

extern TForm1* Form1;
