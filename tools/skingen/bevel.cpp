/*
 * Draws the square-cornered, aliased edges that the skin's plates, bars and frames are built from:
 * Bevel paints rings in two colours with fading alpha, and Outline paints a single ring; both save
 * and restore the painter's state around their work.
 */
#include "bevel.h"

namespace skingen {

void Bevel(QPainter& p, const QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < width; ++i) {
        const QRect r = rect.adjusted(i, i, -i, -i);
        // Inner rings fade so the edge looks rounded rather than stepped.
        const int alpha = 255 - i * 255 / (width + 1);
        QColor tl = topLeft, br = bottomRight;
        tl.setAlpha(alpha);
        br.setAlpha(alpha);
        p.setPen(tl);
        p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        p.setPen(br);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
    p.restore();
}

void Outline(QPainter& p, const QRect& rect, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(colour);
    p.setBrush(Qt::NoBrush);
    // An aliased stroked rectangle covers one pixel more than its size, so the shrink makes the
    // ring land on rect's own edge pixels.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    p.restore();
}

}  // namespace skingen
