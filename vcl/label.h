// A windowless line of text. "&" marks the next character as the mnemonic (drawn underlined, the
// "&" itself not drawn); "&&" shows one "&".
#pragma once

#include "graphic_control.h"

#include <string>

namespace vcl {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* AOwner);

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    // Width and height follow the text; the left edge stays.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    // Centred text is centred in the label's width and cut at both ends when wider.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    // A transparent label lets what lies below show around its letters.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value);

protected:
    void Paint() override;
    void ApplyFont() override;

private:
    void AdjustBounds();
    int TextFlags() const;

    std::string caption_;
    bool autoSize_ = true;
    TAlignment alignment_ = taLeftJustify;
    bool transparent_ = false;
    bool showAccelChar_ = true;
};

}  // namespace vcl
