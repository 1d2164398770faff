// The About window: the installer's title and two credit lines.
#pragma once

#include <string>

#include "events.h"
#include "form.h"

namespace vcl {
class TLabel;
}  // namespace vcl
namespace gbutton {
class TccGraphicButton;
}  // namespace gbutton

class TForm3 : public vcl::TForm {
public:
    // Binds the handlers and fields below by name before reading the description, then centres the
    // labels on one middle line; each construction also points Form3 at the new form.
    explicit TForm3(vcl::TComponent* AOwner, const std::string& description = ":/windows/Unit3.form");

    // Stays null until the description fills it.
    gbutton::TccGraphicButton* ccGraphicButton1 = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TLabel* Label3 = nullptr;

    void FormMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    void ccGraphicButton1MouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
    // Shows the pressed frame, then hides the window.
    void ccGraphicButton1Click(vcl::TObject* Sender);
};

// Null until a TForm3 is constructed.
extern TForm3* Form3;
