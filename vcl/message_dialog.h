// The platform's message dialog: the type's icon beside the text, a masked edit box below it for a
// password request, one row of buttons below, centred on the screen. The text wraps at half the screen's width and not before; the box is as wide as its
// text needs.
#pragma once

#include <QDialog>
#include <QRect>

#include "dialogs.h"

class QLabel;
class QLineEdit;

namespace vcl {

class MessageDialog : public QDialog {
public:
    // screen: the area of the screen that the box is centred on.
    MessageDialog(const DialogRequest& request, const QRect& screen);

    // The modal result of the button taken; the cancel button's when the box was closed otherwise.
    int Answer() const { return answer_; }
    const QLabel* Text() const { return text_; }
    // The masked edit box of a password request; null otherwise.
    QLineEdit* Entry() const { return entry_; }

private:
    QLabel* text_;
    QLineEdit* entry_ = nullptr;
    int answer_;
};

}  // namespace vcl
