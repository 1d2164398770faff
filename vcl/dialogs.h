// Message dialogs and the beep. MessageDlg and the standard error box are built as a DialogRequest and
// handed to the one installed DialogPresenter (by default real modal Qt dialogs; tests install their
// own). MessageBeep goes through a replaceable hook (by default the desktop's bell).
#pragma once

#include <functional>
#include <string>

namespace vcl {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : unsigned { mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3 };
using TMsgDlgButtons = unsigned;  // a set of TMsgDlgBtn flags

// Modal results: which button closed a dialog.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

enum class TDialogIcon { None, Information, Warning, Stop, Question };

struct DialogRequest {
    TDialogIcon Icon = TDialogIcon::None;
    std::string Caption;
    std::string Text;
    TMsgDlgButtons Buttons = mbOK;
    TMsgDlgBtn DefaultButton = mbOK;  // answered by Enter
    TMsgDlgBtn CancelButton = mbOK;   // answered by Esc and by closing the box
    // Not null: a masked edit box below the text, empty at first; OK writes what was typed here.
    std::string* PasswordEntry = nullptr;
};

// Shows one request modally and answers the modal result of the button taken.
class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;
    virtual int Present(const DialogRequest& request) = 0;
};

// Installs a presenter (null: the default Qt one); returns the one installed before.
DialogPresenter* SetDialogPresenter(DialogPresenter* presenter);
DialogPresenter& CurrentDialogPresenter();

// The modal result of the button modal dialogs answer with when closed by it.
int ModalResultOf(TMsgDlgBtn button);

// A modal dialog centred on the screen with the type's icon and caption ("Information", "Warning",
// "Error", "Confirm") and the given buttons; the first of Yes, OK is the default button, and Cancel,
// else No, else OK the cancel button. Returns the modal result.
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons = mbOK, int helpContext = 0);

// A modal dialog centred on the screen with the caption, the prompt and below it a masked edit box
// that starts empty, and the buttons OK (Enter) and Cancel (Esc, the close box). True, with Value
// set to what was typed, when OK closed it; false, with Value as it was, otherwise.
bool PasswordQuery(const std::string& Caption, const std::string& Prompt, std::string& Value);

// The system beep; 0xFFFFFFFF is the simple beep.
void MessageBeep(unsigned int type);
using BeepHook = std::function<void(unsigned int)>;
// Installs a beep hook (empty: the desktop's bell); returns the one installed before.
BeepHook SetMessageBeepHook(BeepHook hook);

}  // namespace vcl
