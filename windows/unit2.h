// The info viewer: "zandri.nfo" in a terminal font, loaded once at start, shown by INFO.
#pragma once

#include <string>

#include "events.h"
#include "form.h"

namespace vcl {
class TMemo;
}  // namespace vcl
namespace gbutton {
class TccGraphicButton;
}  // namespace gbutton

class TForm2 : public vcl::TForm {
public:
    explicit TForm2(vcl::TComponent* AOwner, const std::string& description = ":/windows/Unit2.form");

    gbutton::TccGraphicButton* ccGraphicButton1 = nullptr;
    vcl::TMemo* Memo1 = nullptr;

    void FormCreate(vcl::TObject* Sender);
    void FormMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void Memo1MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void ccGraphicButton1MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void ccGraphicButton1Click(vcl::TObject* Sender);
};

extern TForm2* Form2;

// The info file's bytes, as the viewer reads them when it is made; the viewer's start-up error
// when the file cannot be read.
std::string ReadInfoFile();
