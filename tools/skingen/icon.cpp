/*
 * Draws the program's 32 x 32 icon in full colour, then reduces it to 16 indexed colours. Artwork
 * paints a marble tile with gold rims and a gold letter on a transparent ground. Icon maps its
 * opaque pixels onto slots 1 to 15 and its see-through pixels onto slot 0. IcoFile then writes the
 * result, with slot 0 as the mask's transparent index.
 */
#include "icon.h"

#include "dib.h"
#include "lettering.h"
#include "marble.h"

#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

namespace skingen {
namespace {

constexpr int kSide = 32;
constexpr int kTransparent = 0;

// Dark stone, bronze and gold; slot 0 stands for the transparent corners.
QList<QRgb> Palette() {
    return {qRgba(0, 0, 0, 0),      qRgb(0, 0, 0),        qRgb(22, 21, 25),    qRgb(40, 38, 44),
            qRgb(62, 58, 62),       qRgb(92, 86, 84),     qRgb(60, 40, 12),    qRgb(98, 68, 22),
            qRgb(140, 100, 34),     qRgb(184, 136, 46),   qRgb(220, 172, 70),  qRgb(240, 204, 110),
            qRgb(252, 232, 168),    qRgb(255, 250, 226),  qRgb(128, 120, 112), qRgb(176, 168, 156)};
}

QImage Artwork() {
    QImage art(kSide, kSide, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath tile;
    // The half-pixel offset puts the 1.5-pixel rim on pixel centres and keeps the whole tile
    // inside the image.
    tile.addRoundedRect(QRectF(0.5, 0.5, kSide - 1, kSide - 1), 5, 5);
    MarbleStyle s{};
    s.dark = QColor(14, 13, 16);
    s.light = QColor(50, 47, 52);
    s.vein = QColor(96, 84, 64);
    s.cloudScale = 10;
    s.veinPeriod = 20;
    s.veinAngle = 50;
    s.veinStrength = 0.4;
    s.veinSharpness = 6;
    s.warp = 1.5;
    s.grain = 2;
    s.seed = 4;
    // Clipping to the rounded tile keeps the marble out of the corners, so they stay transparent.
    p.setClipPath(tile);
    p.drawImage(0, 0, Marble(QSize(kSide, kSide), s));
    p.setClipping(false);
    p.setPen(QPen(QColor(220, 172, 70), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tile);
    p.setPen(QPen(QColor(60, 40, 12), 1));
    p.drawRoundedRect(QRectF(2.5, 2.5, kSide - 5, kSide - 5), 3, 3);

    const QPainterPath z = CentredText(QStringLiteral("Z"), SerifBold(26), QRectF(0, 0, kSide, kSide));
    PaintGold(p, z, QColor(0, 0, 0));
    return art;
}

}  // namespace

QImage Icon() {
    const QImage art = Artwork();
    QImage opaque = art.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> solid = Palette();
    solid.removeFirst();
    // Nearest colour, no dithering: at 32 pixels a dither pattern reads as dirt.
    QImage indexed = opaque.convertToFormat(QImage::Format_Indexed8, solid, Qt::ThresholdDither | Qt::AvoidDither);
    QImage icon(kSide, kSide, QImage::Format_Indexed8);
    icon.setColorTable(Palette());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            icon.setPixel(x, y, qAlpha(art.pixel(x, y)) < 128 ? kTransparent : indexed.pixelIndex(x, y) + 1);
    return icon;
}

QByteArray IcoFile(const QImage& icon) {
    if (icon.size() != QSize(kSide, kSide)) throw std::invalid_argument("the icon must be 32 x 32");
    return Ico4File(icon, kTransparent);
}

}  // namespace skingen
