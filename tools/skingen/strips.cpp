/*
 * Paints a button as one image of three equal frames side by side, highlighted, normal and
 * pressed. ButtonStrip shifts and clips the painter for each frame in turn and hands it to
 * PaintFrame. PaintFrame draws a marble background from StyleOf's parameters, then a dark outline,
 * a two-pixel bevel and the word in that look's lettering.
 */
#include "strips.h"

#include "bevel.h"
#include "lettering.h"
#include "marble.h"

#include <QPainter>

namespace skingen {
namespace {

enum class Look { Highlighted, Normal, Pressed };

// Every look shares the cloud and vein shape; only the colours and vein strength differ.
// ButtonStrip passes the same seed for all three frames.
MarbleStyle StyleOf(Look look, std::uint32_t seed) {
    MarbleStyle s{};
    s.cloudScale = 22;
    s.veinPeriod = 46;
    s.veinAngle = 28;
    s.veinSharpness = 7;
    s.warp = 2.2;
    s.grain = 3;
    s.seed = seed;
    switch (look) {
    case Look::Highlighted:
        s.dark = QColor(214, 202, 178);
        s.light = QColor(252, 248, 236);
        s.vein = QColor(160, 146, 122);
        s.veinStrength = 0.5;
        break;
    case Look::Normal:
        s.dark = QColor(118, 114, 108);
        s.light = QColor(170, 166, 158);
        s.vein = QColor(84, 80, 76);
        s.veinStrength = 0.5;
        break;
    case Look::Pressed:
        s.dark = QColor(18, 17, 19);
        s.light = QColor(52, 49, 50);
        s.vein = QColor(96, 86, 72);
        s.veinStrength = 0.4;
        break;
    }
    return s;
}

void PaintFrame(QPainter& p, Look look, const QString& word, QSize size, std::uint32_t seed) {
    const QRect all(QPoint(0, 0), size);
    p.drawImage(0, 0, Marble(size, StyleOf(look, seed)));

    Outline(p, all, QColor(12, 10, 8));
    // The bevel sits just inside the one-pixel outline.
    const QRect inner = all.adjusted(1, 1, -1, -1);
    QRectF box = inner;
    switch (look) {
    case Look::Highlighted:
        Bevel(p, inner, QColor(255, 255, 250), QColor(150, 128, 84), 2);
        break;
    case Look::Normal:
        Bevel(p, inner, QColor(214, 210, 202), QColor(64, 60, 56), 2);
        break;
    case Look::Pressed:
        Bevel(p, inner, QColor(0, 0, 0), QColor(110, 100, 86), 2);
        // Only the pressed look moves the text box, one pixel right and one down.
        box.translate(1, 1);
        break;
    }

    const QPainterPath text = CentredText(Spaced(word), SerifBold(13), box);
    if (look == Look::Normal)
        PaintEngraved(p, text, QColor(30, 26, 24), QColor(200, 196, 188));
    else if (look == Look::Highlighted)
        PaintGold(p, text, QColor(92, 60, 10, 150), Gold::Deep);
    else
        PaintGold(p, text, QColor(0, 0, 0));
}

}  // namespace

QImage ButtonStrip(const QString& word, QSize frame, std::uint32_t seed) {
    // Example: a 60 by 20 frame gives a 180 by 20 strip, with the pressed frame starting at x =
    // 120.
    QImage strip(frame.width() * 3, frame.height(), QImage::Format_RGB32);
    QPainter p(&strip);
    const Look looks[] = {Look::Highlighted, Look::Normal, Look::Pressed};
    for (int k = 0; k < 3; ++k) {
        p.save();
        p.translate(k * frame.width(), 0);
        // The clip keeps each frame's painting out of its neighbours; save and restore undo the
        // translation and clip before the next frame.
        p.setClipRect(QRect(QPoint(0, 0), frame));
        PaintFrame(p, looks[k], word, frame, seed);
        p.restore();
    }
    return strip;
}

}  // namespace skingen
