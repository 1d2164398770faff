// The buttons' frames: 1 highlighted under the pointer, 2 normal, 3 pressed until a move over the
// background puts it back. INFO and ABOUT open the other two windows.
#include "button_frames.h"
#include "side_windows.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

using frames::Highlight;
using frames::Press;

void TForm1::ccGraphicButton1MouseMove(vcl::TObject*, vcl::TShiftState, int, int) { Highlight(ccGraphicButton1); }

void TForm1::ccGraphicButton2MouseMove(vcl::TObject*, vcl::TShiftState, int, int) { Highlight(ccGraphicButton2); }

void TForm1::ccGraphicButton3MouseMove(vcl::TObject*, vcl::TShiftState, int, int) {
    // ABOUT stays dark while INSTALL shows its pressed frame.
    if (ccGraphicButton1->CurrentButton() != frames::Pressed) Highlight(ccGraphicButton3);
}

void TForm1::ccGraphicButton4MouseMove(vcl::TObject*, vcl::TShiftState, int, int) { Highlight(ccGraphicButton4); }

void TForm1::ccGraphicButton5MouseMove(vcl::TObject*, vcl::TShiftState, int, int) {
    Highlight(ccGraphicButton5);
    ccGraphicButton6->SetCurrentButton(frames::Normal);
}

void TForm1::ccGraphicButton6MouseMove(vcl::TObject*, vcl::TShiftState, int, int) {
    Highlight(ccGraphicButton6);
    ccGraphicButton5->SetCurrentButton(frames::Normal);
}

void TForm1::Image1MouseMove(vcl::TObject*, vcl::TShiftState, int, int) {
    for (gbutton::TccGraphicButton* b : {ccGraphicButton1, ccGraphicButton2, ccGraphicButton3, ccGraphicButton4,
                                ccGraphicButton5, ccGraphicButton6})
        b->SetCurrentButton(frames::Normal);
}

void TForm1::ccGraphicButton2Click(vcl::TObject*) {
    Press(ccGraphicButton2);
    MakeSideWindows(Owner());
    Form2->Show();
}

void TForm1::ccGraphicButton3Click(vcl::TObject*) {
    Press(ccGraphicButton3);
    MakeSideWindows(Owner());
    Form3->Show();
}
