// The faces that draw the designs' fonts, as the screens of the late 1990s showed them: sharp,
// without smoothing. "MS Sans Serif" is Wine's bitmap font of that name at its one size, 8 points,
// Wine's Tahoma, a close relative drawn pixel by pixel at small sizes, for the other sizes up to 13
// pixels and for bold (both Debian fonts-wine), and above that Nimbus Sans (fonts-urw-base35), a
// Helvetica like the larger sizes of the original. "Terminal" is the IBM PC's 8 x 8 character set
// of code page 437 (fonts-pc). The Wine and PC faces are registered from their installed files;
// where one is missing, the system's fonts stand in.
#pragma once

#include <QFont>
#include <QSet>
#include <QString>
#include <string>
#include <vector>

#include "font_styles.h"

namespace vcl {

struct FontFile {
    std::string Path;
    std::string Package;
};

class FontFaces {
public:
    // Registers the files; returns one warning line for each package with a file that is missing
    // or holds no font.
    std::vector<std::string> Load(const std::vector<FontFile>& files);
    // The face for a font of the given name, character height in pixels and styles.
    QFont Face(const std::string& name, int pixels, TFontStyles style) const;

private:
    QSet<QString> families_;
};

// The program's faces, as registered by LoadFontFiles.
const FontFaces& InstalledFaces();
// Registers the installed files once per run, with a warning on standard error for each missing package.
void LoadFontFiles();

}  // namespace vcl
