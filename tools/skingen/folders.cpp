/*
 * Builds the two 16 x 16 folder glyphs from letter grids. FromRows gives each glyph the VGA colour
 * table and maps every letter through IndexOf to a palette index. The result is an Indexed8
 * picture with exactly 16 colours, which is what Bmp4File's check asks for.
 */
#include "folders.h"

#include <array>
#include <stdexcept>

namespace skingen {
namespace {

constexpr int kSide = 16;

// The standard VGA colours, in their usual order; magenta stands for the transparent parts.
QList<QRgb> VgaPalette() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// One letter a pixel: '.' transparent, K black, O olive (the folder's edges), Y yellow, W white.
int IndexOf(char c) {
    // Y maps to slot 11 (pure yellow) and O to slot 3 (the dark olive); any other character throws
    // std::invalid_argument, so a typo in a grid stops the run.
    switch (c) {
        case '.':
            return 13;
        case 'K':
            return 0;
        case 'O':
            return 3;
        case 'Y':
            return 11;
        case 'W':
            return 15;
        default:
            throw std::invalid_argument(std::string("no colour for '") + c + "'");
    }
}

QImage FromRows(const std::array<const char*, kSide>& rows) {
    QImage picture(kSide, kSide, QImage::Format_Indexed8);
    // The table is set first so that every index written falls inside its 16 entries.
    picture.setColorTable(VgaPalette());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) picture.setPixel(x, y, static_cast<uint>(IndexOf(rows[y][x])));
    return picture;
}

}  // namespace

QImage OpenFolder() {
    // Each string is one row, top row first, read left to right, and each must hold at least 16
    // letters.
    return FromRows({
        "................",
        "................",
        "................",
        "..OOOO..........",
        ".OWYYYO.........",
        ".OYYYYYOOOOOO...",
        ".OYYYYYYYYYYO...",
        ".OYYOOOOOOOOOOOO",
        ".OYOWYYYYYYYYYOK",
        ".OYOYYYYYYYYYYOK",
        ".OOYYYYYYYYYYOK.",
        ".OOYYYYYYYYYYOK.",
        ".OOOOOOOOOOOOK..",
        "..KKKKKKKKKKKK..",
        "................",
        "................",
    });
}

QImage ClosedFolder() {
    return FromRows({
        "................",
        "................",
        "................",
        "..OOOO..........",
        ".OWYYYO.........",
        ".OOOOOOOOOOOOO..",
        ".OWYYYYYYYYYYOK.",
        ".OYYYYYYYYYYYOK.",
        ".OYYYYYYYYYYYOK.",
        ".OYYYYYYYYYYYOK.",
        ".OYYYYYYYYYYYOK.",
        ".OYYYYYYYYYYYOK.",
        ".OOOOOOOOOOOOOK.",
        "..KKKKKKKKKKKKK.",
        "................",
        "................",
    });
}

}  // namespace skingen
