#include "font.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>

namespace vcl {

void TFont::SetSize(int points) {
    Height = -static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QFont TFont::ToQFont() const {
    QFont font;
    // The old bitmap faces do not exist here: the system's fonts of the same kind stand in.
    if (strcasecmp(Name.c_str(), "MS Sans Serif") == 0) {
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
        font.setStyleHint(QFont::SansSerif);
    } else if (strcasecmp(Name.c_str(), "Terminal") == 0) {
        font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    } else {
        font.setFamily(QString::fromStdString(Name));
    }
    int pixels = std::abs(Height);
    if (Height > 0) pixels = std::max(1, static_cast<int>(std::lround(Height * 0.8)));
    if (pixels == 0) pixels = 11;
    font.setPixelSize(pixels);
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace vcl
