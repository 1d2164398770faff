// Lettering of the skin: the typeface, spaced capitals and the metal and engraved inks.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace skingen {

// Loads the skin's serif from its fixed file; throws std::runtime_error naming the missing package.
QFont SerifBold(double pixelSize);

// "INSTALL" -> "I N S T A L L".
QString Spaced(const QString& word);

// The outline of text whose ink is centred in box (capitals carry no descenders, so the ink's
// bounds centre better than the font's line metrics).
QPainterPath CentredText(const QString& text, const QFont& font, const QRectF& box);

// Bright gold is for dark grounds; deep gold keeps its contrast on light marble.
enum class Gold { Bright, Deep };

// Banded metal over a one-pixel shadow.
void PaintGold(QPainter& p, const QPainterPath& text, const QColor& shadow, Gold gold = Gold::Bright);

// Flat ink with a one-pixel highlight below it, as if cut into the surface.
void PaintEngraved(QPainter& p, const QPainterPath& text, const QColor& ink, const QColor& highlight);

}  // namespace skingen
