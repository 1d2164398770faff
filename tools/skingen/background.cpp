/*
 * Paints the 400 x 350 main-window background by layering passes onto one RGB32 image: marble
 * stone with a vignette, the window frame, the marbled banner with its gold lettering and rules,
 * the sunk title bar, a plate under each button, the directory panel and the engraved footer. Each
 * pass paints over the ones before it, so the order of calls in Background decides what stays
 * visible. The fixed rectangles give the places of the window's controls, and the plates and panel
 * grow outward from them so that a ring shows round each control.
 */
#include "background.h"

#include "bevel.h"
#include "lettering.h"
#include "marble.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <array>

namespace skingen {
namespace {

// Places of the main window's controls that the picture has to frame.
constexpr QRect kTitleBar(30, 121, 345, 31);
constexpr std::array kLargeButtons{QRect(32, 187, 134, 21), QRect(32, 222, 134, 21), QRect(32, 256, 134, 21),
                                   QRect(32, 290, 134, 21)};
constexpr QRect kSmallButtons(240, 290, 134, 20);  // DIR and OK side by side
constexpr QRect kDirectoryControls(242, 168, 129, 99);
constexpr QRect kBanner(10, 9, 380, 102);

const QColor kGoldLight(236, 196, 100);
const QColor kGoldDark(104, 70, 18);
const QColor kBronze(150, 112, 46);

void PaintStone(QPainter& p, QSize size) {
    MarbleStyle s{};
    s.dark = QColor(10, 10, 13);
    s.light = QColor(40, 38, 45);
    s.vein = QColor(74, 68, 62);
    s.cloudScale = 48;
    s.veinPeriod = 120;
    s.veinAngle = 62;
    s.veinStrength = 0.45;
    s.veinSharpness = 9;
    s.warp = 2.6;
    s.grain = 4;
    s.seed = 1998;
    p.drawImage(0, 0, Marble(size, s));

    // Darker corners pull the eye to the middle.
    QRadialGradient vignette(QPointF(size.width() / 2.0, size.height() / 2.0), size.width() * 0.75);
    // The radius is 300 pixels, so the stone stays clear out to 165 pixels from the centre; a
    // corner, about 266 pixels out, sits near stop 0.89 and gets alpha of about 112 out of 150.
    vignette.setColorAt(0.55, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 150));
    p.fillRect(QRect(QPoint(0, 0), size), vignette);
}

void PaintWindowFrame(QPainter& p, QSize size) {
    const QRect all(QPoint(0, 0), size);
    Outline(p, all.adjusted(0, 0, -1, -1), QColor(0, 0, 0));  // the last row and column stay hidden
    // The bronze bevel sits one pixel inside the black outline on every side.
    Bevel(p, all.adjusted(1, 1, -2, -2), kBronze, QColor(30, 22, 10), 1);
    Outline(p, all.adjusted(4, 4, -5, -5), QColor(kGoldDark.red(), kGoldDark.green(), kGoldDark.blue(), 160));
}

void PaintBanner(QPainter& p) {
    MarbleStyle s{};
    s.dark = QColor(6, 6, 8);
    s.light = QColor(30, 28, 32);
    s.vein = QColor(96, 80, 52);
    s.cloudScale = 30;
    s.veinPeriod = 70;
    s.veinAngle = -20;
    s.veinStrength = 0.35;
    s.veinSharpness = 12;
    s.warp = 2.0;
    s.grain = 3;
    s.seed = 77;
    p.drawImage(kBanner.topLeft(), Marble(kBanner.size(), s));
    Outline(p, kBanner, QColor(0, 0, 0));
    Bevel(p, kBanner.adjusted(1, 1, -1, -1), kGoldLight, kGoldDark, 2);
    Bevel(p, kBanner.adjusted(5, 5, -5, -5), QColor(0, 0, 0, 200), QColor(120, 92, 40), 1);

    QFont big = SerifBold(62);
    big.setLetterSpacing(QFont::AbsoluteSpacing, 7);
    const QRectF nameBox(kBanner.left(), kBanner.top() + 8, kBanner.width(), 62);
    PaintGold(p, CentredText(QStringLiteral("ZANDRI"), big, nameBox), QColor(0, 0, 0, 220));

    const QRectF subBox(kBanner.left(), kBanner.top() + 76, kBanner.width(), 14);
    const QPainterPath sub = CentredText(Spaced(QStringLiteral("RELEASE INSTALLER")), SerifBold(11), subBox);
    PaintGold(p, sub, QColor(0, 0, 0));

    // Rules either side of the subtitle, ending in small lozenges.
    const QRectF ink = sub.boundingRect();
    // Rounding and then adding half a pixel puts the one-pixel antialiased rule on the centre of a
    // pixel row, so it draws as one solid line rather than two half-strength rows.
    const qreal y = std::round(ink.center().y()) + 0.5;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const qreal dir : {-1.0, 1.0}) {
        // For dir -1 the rule runs from 10 pixels left of the subtitle's ink to 30 pixels inside
        // the banner's left edge, and for dir 1 it mirrors this on the right, fading from full
        // gold at the text to nothing.
        const qreal inner = dir < 0 ? ink.left() - 10 : ink.right() + 10;
        const qreal outer = dir < 0 ? kBanner.left() + 30 : kBanner.right() - 30;
        QLinearGradient fade(QPointF(inner, y), QPointF(outer, y));
        fade.setColorAt(0, kGoldLight);
        fade.setColorAt(1, QColor(kGoldLight.red(), kGoldLight.green(), kGoldLight.blue(), 0));
        p.setPen(QPen(QBrush(fade), 1));
        p.drawLine(QPointF(inner, y), QPointF(outer, y));
        QPainterPath lozenge;
        // The lozenge's centre is 3 pixels from the rule's inner end, towards the text, so the
        // 6-pixel diamond starts where the rule starts and caps it.
        const qreal cx = inner - dir * 3;
        lozenge.moveTo(cx - 3, y);
        lozenge.lineTo(cx, y - 3);
        lozenge.lineTo(cx + 3, y);
        lozenge.lineTo(cx, y + 3);
        lozenge.closeSubpath();
        p.fillPath(lozenge, kGoldLight);
    }
    p.restore();
}

void PaintTitleBar(QPainter& p) {
    QLinearGradient depth(kTitleBar.topLeft(), kTitleBar.bottomLeft());
    depth.setColorAt(0, QColor(0, 0, 0));
    depth.setColorAt(1, QColor(16, 15, 18));
    p.fillRect(kTitleBar, depth);
    Bevel(p, kTitleBar, QColor(0, 0, 0), QColor(112, 100, 84), 2);
    Outline(p, kTitleBar.adjusted(-1, -1, 1, 1), QColor(kBronze.red(), kBronze.green(), kBronze.blue(), 110));
}

// A sunk socket whose ring shows around the control that covers its middle.
void PaintPlate(QPainter& p, const QRect& control) {
    // A 134 x 21 button at (32,187) gets a 140 x 27 plate at (29,184); the control hides all but
    // the outer three pixels, which show both bevel rings and one pixel of the dark fill.
    const QRect plate = control.adjusted(-3, -3, 3, 3);
    p.fillRect(plate, QColor(8, 8, 10));
    Bevel(p, plate, QColor(0, 0, 0), kBronze, 1);
    Bevel(p, plate.adjusted(1, 1, -1, -1), QColor(40, 36, 32), QColor(0, 0, 0), 1);
}

void PaintDirectoryPanel(QPainter& p) {
    const QRect panel = kDirectoryControls.adjusted(-6, -6, 6, 6);
    p.fillRect(panel, QColor(13, 13, 16));
    Bevel(p, panel, QColor(0, 0, 0), kBronze, 1);
    Bevel(p, panel.adjusted(1, 1, -1, -1), QColor(4, 4, 5), QColor(40, 36, 32), 1);
}

void PaintFooter(QPainter& p) {
    const QRectF box(30, 322, 340, 14);
    const QPainterPath text = CentredText(Spaced(QStringLiteral("MCMXCVIII")), SerifBold(9), box);
    PaintEngraved(p, text, QColor(118, 92, 44), QColor(0, 0, 0));
}

}  // namespace

QImage Background() {
    const QSize size(400, 350);
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    PaintStone(p, size);
    PaintWindowFrame(p, size);
    PaintBanner(p);
    PaintTitleBar(p);
    // None of the plates, the panel, the title bar or the footer overlap, so only their order
    // after the stone and frame matters.
    for (const QRect& button : kLargeButtons)
        PaintPlate(p, button);
    PaintPlate(p, kSmallButtons);
    PaintDirectoryPanel(p);
    PaintFooter(p);
    return image;
}

}  // namespace skingen
