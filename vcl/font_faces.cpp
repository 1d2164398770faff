/*
 * Registers the font files with Qt and maps a face name, a pixel height and styles to a QFont.
 * LoadFontFiles loads the files once into the single FontFaces object. That object's set of
 * registered family names later decides which family Face picks. InstalledFaces hands out the same
 * object read-only, so Face sees only the families loaded before it is called.
 */
#include "font_faces.h"

#include <strings.h>

#include <QFontDatabase>
#include <algorithm>
#include <cstdio>

namespace vcl {
namespace {

const QString kSansBitmap = QStringLiteral("MS Sans Serif");
const QString kSansSmall = QStringLiteral("Tahoma");
const QString kSansLarge = QStringLiteral("Nimbus Sans");
const QString kSansToday = QStringLiteral("DejaVu Sans");
const QString kTerminal = QStringLiteral("Px IBM CGA");
// The bitmap face has one size: 11-pixel characters in cells of 13, which Qt asks for by the cell.
constexpr int kSansBitmapPixels = 11;
// Qt asks for this face by its cell, so an 11-pixel request is turned into 13.
constexpr int kSansBitmapCell = 13;
// Tahoma's pictures above this size cannot be made bold.
constexpr int kSansSmallMostPixels = 13;

// The face names of the descriptions are compared without regard to case.
bool Named(const std::string& name, const char* face) {
    return strcasecmp(name.c_str(), face) == 0;
}

// Smoothing is turned off, so the glyphs keep their pixel shapes.
QFont Sharp(const QStringList& families, int pixels, QFont::StyleHint hint) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setStyleHint(hint, QFont::NoAntialias);
    return font;
}

// The object is made on first use; Load and InstalledFaces both reach it.
FontFaces& Faces() {
    static FontFaces faces;
    return faces;
}

}  // namespace

std::vector<std::string> FontFaces::Load(const std::vector<FontFile>& files) {
    std::vector<std::string> warnings;
    std::vector<std::string> warned;
    for (const FontFile& file : files) {
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.Path));
        if (id >= 0) {
            // Only families from files that Qt accepted enter families_, which Face consults.
            for (const QString& family : QFontDatabase::applicationFontFamilies(id)) families_.insert(family);
            continue;
        }
        // A package behind several failed files gets one warning line.
        if (std::find(warned.begin(), warned.end(), file.Package) != warned.end()) continue;
        warned.push_back(file.Package);
        warnings.push_back("warning: cannot load " + file.Path + " (Debian package " + file.Package +
                           "); the system's fonts stand in");
    }
    return warnings;
}

QFont FontFaces::Face(const std::string& name, int pixels, TFontStyles style) const {
    QFont font;
    if (Named(name, "MS Sans Serif")) {
        const bool plain = !(style & (fsBold | fsItalic));
        // With the bitmap family present, plain 11 pixels asks for 13, the cell. Bold at 11 goes
        // to Tahoma at 11, and 14 pixels goes to Nimbus Sans, with DejaVu Sans behind it.
        if (plain && pixels == kSansBitmapPixels && families_.contains(kSansBitmap))
            font = Sharp({kSansBitmap}, kSansBitmapCell, QFont::SansSerif);
        else if (pixels <= kSansSmallMostPixels && families_.contains(kSansSmall))
            font = Sharp({kSansSmall}, pixels, QFont::SansSerif);
        else
            font = Sharp({kSansLarge, kSansToday}, pixels, QFont::SansSerif);
    } else if (Named(name, "Terminal")) {
        if (families_.contains(kTerminal)) {
            font = Sharp({kTerminal}, pixels, QFont::TypeWriter);
        } else {
            // Without the PC face, the usual monospace families stand in, with Qt's default
            // drawing strategy.
            font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
            font.setStyleHint(QFont::TypeWriter);
            font.setPixelSize(pixels);
        }
        font.setFixedPitch(true);
    } else {
        // Any other name is passed on as the family at the given pixel size.
        font.setFamily(QString::fromStdString(name));
        font.setPixelSize(pixels);
    }
    // Styles are set on top of every branch; a bold bitmap size was already sent to Tahoma above.
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

const FontFaces& InstalledFaces() {
    return Faces();
}

void LoadFontFiles() {
    // The lambda runs once per process, so later calls neither register the files again nor warn
    // again.
    static const bool loaded = [] {
        const std::vector<FontFile> files = {
            {"/usr/share/wine/fonts/ms_sans_serif.ttf", "fonts-wine"},
            {"/usr/share/wine/fonts/tahoma.ttf", "fonts-wine"},
            {"/usr/share/fonts/pc/Px_IBM_CGA.ttf", "fonts-pc"},
        };
        for (const std::string& warning : Faces().Load(files)) std::fprintf(stderr, "%s\n", warning.c_str());
        return true;
    }();
    (void)loaded;
}

}  // namespace vcl
