/*
 * Fills the standard error box request and hands it to the current dialog presenter.
 */
#include "errorbox.h"

#include "application.h"
#include "dialogs.h"

namespace vcl {

std::string ErrorBoxText(const std::string& message) {
    // The last byte is compared unsigned: "Disk full" becomes "Disk full.", while "Done!" stays as
    // it is.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

void ShowErrorBox(const std::string& message) {
    DialogRequest r;
    r.Icon = TDialogIcon::Stop;
    r.Caption = ApplicationTitle();
    r.Text = ErrorBoxText(message);
    r.Buttons = mbOK;
    r.DefaultButton = mbOK;
    r.CancelButton = mbOK;
    CurrentDialogPresenter().Present(r);
}

}  // namespace vcl
