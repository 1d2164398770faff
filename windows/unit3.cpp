#include <QtCore/qglobal.h>

#include "unit3.h"

#include "button_frames.h"
#include "label.h"

TForm3* Form3 = nullptr;

namespace {

constexpr int kCentreX = 143;

}  // namespace

TForm3::TForm3(vcl::TComponent* AOwner, const std::string& description) : TForm(AOwner) {
    // The description and its pictures live in this library's resources, which a static
    // library only brings along when named.
    Q_INIT_RESOURCE(windows);
    Form3 = this;
    Handler("FormMouseMove", &TForm3::FormMouseMove);
    Handler("ccGraphicButton1MouseMove", &TForm3::ccGraphicButton1MouseMove);
    Handler("ccGraphicButton1Click", &TForm3::ccGraphicButton1Click);
    Field("ccGraphicButton1", ccGraphicButton1);
    Field("Label1", Label1);
    Field("Label2", Label2);
    Field("Label3", Label3);
    ReadDescription(description);
    // The labels size themselves to their text; centring them keeps the design's middle line
    // whatever our fonts make of the texts.
    for (vcl::TLabel* label : {Label1, Label2, Label3}) label->SetLeft(kCentreX - label->Width() / 2);
}

void TForm3::FormMouseMove(vcl::TObject*, vcl::TShiftState, int, int) {
    ccGraphicButton1->SetCurrentButton(frames::Normal);
}

// Unlike the other buttons, the About OK lights up also out of its pressed frame.
void TForm3::ccGraphicButton1MouseMove(vcl::TObject*, vcl::TShiftState, int, int) {
    ccGraphicButton1->SetCurrentButton(frames::Highlighted);
}

void TForm3::ccGraphicButton1Click(vcl::TObject*) {
    frames::Press(ccGraphicButton1);
    Hide();
}
