/*
 * Builds the info viewer form from its description, binding the named handlers and fields before
 * the description is read. Its creation handler fills the memo from the info file. Mouse moves
 * over the form or the memo reset the button to its normal frame, a move over the button
 * highlights it, and a click presses it and hides the form.
 */
#include <QtCore/qglobal.h>

#include "unit2.h"

#include "button_frames.h"
#include "exceptions.h"
#include "info_text.h"
#include "memo.h"
#include "text_file.h"

TForm2* Form2 = nullptr;

namespace {

const char kInfoFile[] = "zandri.nfo";

}  // namespace

TForm2::TForm2(vcl::TComponent* AOwner, const std::string& description) : TForm(AOwner) {
    // The description and its pictures live in this library's resources, which a static
    // library only brings along when named.
    Q_INIT_RESOURCE(windows);
    // Form2 names the last viewer made.
    Form2 = this;
    Handler("FormCreate", &TForm2::FormCreate);
    Handler("FormMouseMove", &TForm2::FormMouseMove);
    Handler("Memo1MouseMove", &TForm2::Memo1MouseMove);
    Handler("ccGraphicButton1MouseMove", &TForm2::ccGraphicButton1MouseMove);
    Handler("ccGraphicButton1Click", &TForm2::ccGraphicButton1Click);
    Field("ccGraphicButton1", ccGraphicButton1);
    Field("Memo1", Memo1);
    // The handlers and fields are registered above, before reading the description that refers to
    // them by name.
    ReadDescription(description);
}

std::string ReadInfoFile() {
    try {
        return vcl::ReadFileBytes(kInfoFile);
    } catch (const vcl::EInOutError&) {
        // Any read error becomes one message naming the file, without the system's code.
        throw vcl::Exception(std::string("Cannot open file ") + kInfoFile);
    }
}

void TForm2::FormCreate(vcl::TObject*) { Memo1->SetText(InfoText(ReadInfoFile())); }

void TForm2::FormMouseMove(vcl::TObject*, vcl::TShiftState, int, int) {
    ccGraphicButton1->SetCurrentButton(frames::Normal);
}

void TForm2::Memo1MouseMove(vcl::TObject*, vcl::TShiftState, int, int) {
    ccGraphicButton1->SetCurrentButton(frames::Normal);
}

void TForm2::ccGraphicButton1MouseMove(vcl::TObject*, vcl::TShiftState, int, int) {
    frames::Highlight(ccGraphicButton1);
}

void TForm2::ccGraphicButton1Click(vcl::TObject*) {
    frames::Press(ccGraphicButton1);
    // The form is hidden, not destroyed; the pressed frame stays until a move over the form or the
    // memo resets it.
    Hide();
}
