/*
 * Converts between TColor's 0x00BBGGRR values and Qt colours, resolving system colours through the
 * application palette at the moment of each call. Also maps colour names to values.
 */
#include "colors.h"

#include <QApplication>
#include <QPalette>

#include <strings.h>

#include <array>
#include <utility>

namespace vcl {

QColor ToQColor(TColor color) {
    if (color & clSystemColor) {
        // The palette is read on each call, so system colours follow any later
        // QApplication::setPalette, such as the classic look's.
        const QPalette palette = QApplication::palette();
        switch (color) {
        case clWindow: return palette.color(QPalette::Base);
        case clWindowText: return palette.color(QPalette::Text);
        case clBtnFace: return palette.color(QPalette::Button);
        case clBtnText: return palette.color(QPalette::ButtonText);
        case clHighlight: return palette.color(QPalette::Highlight);
        case clHighlightText: return palette.color(QPalette::HighlightedText);
        // Any other system colour, an unknown index included, takes the window colour.
        default: return palette.color(QPalette::Window);
        }
    }
    // The low byte is red: clRed (0x0000FF) gives QColor(255, 0, 0), and clNavy gives blue 128.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor ColorFromRgb(QRgb rgb) {
    // Inverse packing with alpha dropped: qRgb(255, 128, 0) gives 0x0080FF.
    return static_cast<TColor>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

bool ColorFromIdent(const std::string& ident, TColor& color) {
    static const std::array<std::pair<const char*, TColor>, 22> names{{
        {"clBlack", clBlack},         {"clMaroon", clMaroon},       {"clGreen", clGreen},
        {"clOlive", clOlive},         {"clNavy", clNavy},           {"clPurple", clPurple},
        {"clTeal", clTeal},           {"clGray", clGray},           {"clSilver", clSilver},
        {"clRed", clRed},             {"clLime", clLime},           {"clYellow", clYellow},
        {"clBlue", clBlue},           {"clFuchsia", clFuchsia},     {"clAqua", clAqua},
        {"clWhite", clWhite},         {"clWindow", clWindow},       {"clWindowText", clWindowText},
        {"clBtnFace", clBtnFace},     {"clBtnText", clBtnText},     {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText},
    }};
    // A linear search ignoring case, so "CLRED" matches. On failure, color is left unchanged.
    for (const auto& [name, value] : names)
        if (strcasecmp(name, ident.c_str()) == 0) {
            color = value;
            return true;
        }
    return false;
}

}  // namespace vcl
