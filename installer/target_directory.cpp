// The target directory: DIR makes the directory named in the edit box, OK takes the current one.
#include "button_frames.h"
#include "current_dir.h"
#include "dialogs.h"
#include "directory_list_box.h"
#include "edit.h"
#include "unit1.h"

void TForm1::MakeDirectory() {
    if (!vcl::CreateDir(Edit1->Text()))
        vcl::MessageDlg("Cannot create directory", vcl::mtWarning, vcl::mbOK);
    DirectoryListBox1->Update();
}

void TForm1::ccGraphicButton5Click(vcl::TObject*) {
    frames::Press(ccGraphicButton5);
    MakeDirectory();
}

void TForm1::ccGraphicButton6Click(vcl::TObject*) {
    vcl::MessageBeep(0xFFFFFFFF);
    DestDir = vcl::GetCurrentDir();
    ccGraphicButton6->SetCurrentButton(frames::Pressed);
}
