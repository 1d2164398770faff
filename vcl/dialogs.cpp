/*
 * Builds each message dialog as a DialogRequest and hands it to CurrentDialogPresenter, which is
 * the presenter set by SetDialogPresenter or, when none is set, the Qt one. The presenter and the
 * beep hook are file-level globals; each setter returns what it replaced, so a caller can put it
 * back afterwards.
 */
#include "dialogs.h"

#include <QApplication>

#include "application.h"

namespace vcl {

DialogPresenter& QtDialogPresenter();  // qt_dialog_presenter.cpp

namespace {
// Not owned here; whoever installs it must keep it alive while it stays installed.
DialogPresenter* installedPresenter = nullptr;
BeepHook beepHook;
}  // namespace

DialogPresenter* SetDialogPresenter(DialogPresenter* presenter) {
    DialogPresenter* previous = installedPresenter;
    installedPresenter = presenter;
    return previous;
}

DialogPresenter& CurrentDialogPresenter() {
    return installedPresenter ? *installedPresenter : QtDialogPresenter();
}

// Any value other than the four single buttons, such as a combination of flags, gives mrNone.
int ModalResultOf(TMsgDlgBtn button) {
    switch (button) {
        case mbYes:
            return mrYes;
        case mbNo:
            return mrNo;
        case mbOK:
            return mrOk;
        case mbCancel:
            return mrCancel;
    }
    return mrNone;
}

// helpContext is ignored. With mbNo | mbCancel the default is No, since neither Yes nor OK is
// present, and the cancel button is Cancel.
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpContext*/) {
    DialogRequest r;
    switch (type) {
        case mtWarning:
            r.Icon = TDialogIcon::Warning;
            r.Caption = "Warning";
            break;
        case mtError:
            r.Icon = TDialogIcon::Stop;
            r.Caption = "Error";
            break;
        case mtInformation:
            r.Icon = TDialogIcon::Information;
            r.Caption = "Information";
            break;
        case mtConfirmation:
            r.Icon = TDialogIcon::Question;
            r.Caption = "Confirm";
            break;
        // A custom dialog shows no icon and takes the application's title as its caption.
        case mtCustom:
            r.Caption = ApplicationTitle();
            break;
    }
    r.Text = text;
    // An empty set of buttons becomes OK alone, which is then both default and cancel.
    r.Buttons = buttons ? buttons : unsigned{mbOK};
    r.DefaultButton = (r.Buttons & mbYes)  ? mbYes
                      : (r.Buttons & mbOK) ? mbOK
                      : (r.Buttons & mbNo) ? mbNo
                                           : mbCancel;
    r.CancelButton = (r.Buttons & mbCancel) ? mbCancel : (r.Buttons & mbNo) ? mbNo : r.DefaultButton;
    return CurrentDialogPresenter().Present(r);
}

bool PasswordQuery(const std::string& Caption, const std::string& Prompt, std::string& Value) {
    DialogRequest r;
    r.Caption = Caption;
    r.Text = Prompt;
    r.Buttons = mbOK | mbCancel;
    r.DefaultButton = mbOK;
    r.CancelButton = mbCancel;
    // The typing goes to a local first, so Value is left untouched unless OK closes the box.
    std::string typed;
    r.PasswordEntry = &typed;
    if (CurrentDialogPresenter().Present(r) != mrOk) return false;
    Value = std::move(typed);
    return true;
}

void MessageBeep(unsigned int type) {
    // The type reaches only an installed hook; the Qt bell does not take it.
    if (beepHook)
        beepHook(type);
    else
        QApplication::beep();
}

BeepHook SetMessageBeepHook(BeepHook hook) {
    BeepHook previous = std::move(beepHook);
    beepHook = std::move(hook);
    return previous;
}

}  // namespace vcl
