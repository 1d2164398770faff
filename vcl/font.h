// A control's font as the descriptions give it: face name, height in pixels, colour, styles.
#pragma once

#include "colors.h"
#include "font_styles.h"

#include <QFont>

#include <string>

namespace vcl {

enum TFontCharset { DEFAULT_CHARSET = 1, ANSI_CHARSET = 0, OEM_CHARSET = 255 };

struct TFont {
    std::string Name = "MS Sans Serif";
    // Negative: the character height in pixels; positive: the cell height (leading included).
    int Height = -11;
    TColor Color = clWindowText;
    TFontStyles Style = 0;
    TFontCharset Charset = DEFAULT_CHARSET;

    // Points at 96 pixels per inch.
    void SetSize(int points);

    QFont ToQFont() const;
    bool operator==(const TFont&) const = default;
};

}  // namespace vcl
