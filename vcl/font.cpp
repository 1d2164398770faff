/*
 * Turns point sizes and signed heights into character pixels, then asks the installed faces for
 * the font.
 */
#include "font.h"

#include "font_faces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vcl {

void TFont::SetSize(int points) {
    // 8 points gives -lround(10.67) = -11, the character height of the bitmap face.
    Height = -static_cast<int>(std::lround(points * 96.0 / 72.0));
}

QFont TFont::ToQFont() const {
    int pixels = std::abs(Height);
    // A cell height of 13 gives lround(10.4) = 10 pixels; a height of 0 falls to 11 below.
    if (Height > 0) pixels = std::max(1, static_cast<int>(std::lround(Height * 0.8)));
    if (pixels == 0) pixels = 11;
    return InstalledFaces().Face(Name, pixels, Style);
}

}  // namespace vcl
