// Bevelled edges: light above and left with dark below and right reads as raised, swapped as sunk.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

namespace skingen {

// Draws `width` rings just inside rect; the outermost ring is the strongest.
void Bevel(QPainter& p, const QRect& rect, const QColor& topLeft, const QColor& bottomRight, int width);

// A one-pixel ring just inside rect.
void Outline(QPainter& p, const QRect& rect, const QColor& colour);

}  // namespace skingen
