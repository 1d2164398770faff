// A multi-line edit box. Its text is handed over with CR LF line breaks; it holds at most
// MemoCapacity characters, tabs stop every 8 columns.
#pragma once

#include "win_control.h"

#include <string>
#include <vector>

class QPlainTextEdit;

namespace vcl {

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

constexpr int MemoCapacity = 16 * 1024 * 1024;

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);

    // Lines joined by CR LF.
    std::string Text() const;
    // Replaces the whole text; CR LF, CR and LF each end a line. A text above the capacity raises
    // "Text exceeds memo capacity" and the memo keeps what it held.
    void SetText(const std::string& text);
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);

    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool ReadOnly() const;
    void SetReadOnly(bool value);

    QPlainTextEdit* Editor() const { return editor_; }

protected:
    void ApplyFont() override;

private:
    QPlainTextEdit* editor_;
    TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
};

}  // namespace vcl
