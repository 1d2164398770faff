/*
 * Wraps a QLineEdit as a control and runs OnChange through Dispatch on each text change.
 */
#include "edit.h"

#include "dispatch.h"

#include <QLineEdit>

namespace vcl {

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner), edit_(new QLineEdit) {
    SetWidget(edit_);
    ReceiveMouseAt(edit_);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
    // textChanged fires for SetText as well as for typing, so OnChange runs for both.
    QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this] {
        if (OnChange) Dispatch([this] { OnChange(this); });
    });
}

std::string TEdit::Text() const { return edit_->text().toStdString(); }

void TEdit::SetText(const std::string& text) {
    edit_->setText(QString::fromStdString(text));
    // A text wider than the box shows from its start.
    edit_->setCursorPosition(0);
}

}  // namespace vcl
