// A single-line edit box.
#pragma once

#include "win_control.h"

#include <string>

class QLineEdit;

namespace vcl {

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* AOwner);

    std::string Text() const;
    void SetText(const std::string& text);

    // Empty by default; the edit calls it only when set, after every change of text.
    TNotifyEvent OnChange;

private:
    QLineEdit* edit_;
};

}  // namespace vcl
