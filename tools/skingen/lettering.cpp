/*
 * Supplies the skin's lettering: one bold serif loaded from a fixed font file, letter spacing,
 * text outlines centred on their ink, and two fills for those outlines, banded gold over a shadow
 * and flat ink over a highlight. Callers build a path with CentredText and pass it to PaintGold or
 * PaintEngraved.
 */
#include "lettering.h"

#include <QFontDatabase>
#include <QLinearGradient>

#include <cmath>
#include <stdexcept>

namespace skingen {
namespace {

constexpr const char* kSerifFile = "/usr/share/fonts/opentype/urw-base35/P052-Bold.otf";
constexpr const char* kSerifPackage = "fonts-urw-base35";

QString LoadFamily() {
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(kSerifFile));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // Either a failed load (a negative id) or a file that yields no family stops the run with
    // std::runtime_error.
    if (id < 0 || families.isEmpty())
        throw std::runtime_error(std::string("cannot load ") + kSerifFile + " (Debian package " +
                                 kSerifPackage + ")");
    return families.front();
}

}  // namespace

QFont SerifBold(double pixelSize) {
    // The family is loaded on the first call only; if that load throws, the static stays unset and
    // the next call tries again.
    static const QString family = LoadFamily();
    QFont font(family);
    font.setBold(true);
    // The size is truncated, so 9.7 becomes 9.
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QString Spaced(const QString& word) {
    QString out;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(' ');
        out += word[i];
    }
    return out;
}

QPainterPath CentredText(const QString& text, const QFont& font, const QRectF& box) {
    QPainterPath path;
    // addText puts the baseline at y = 0, so the ink lies mostly above zero until the path is
    // moved.
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    // Whole-pixel placement keeps the stems of small capitals crisp.
    const qreal dx = std::round(box.center().x() - ink.center().x());
    const qreal dy = std::round(box.center().y() - ink.center().y());
    return path.translated(dx, dy);
}

void PaintGold(QPainter& p, const QPainterPath& text, const QColor& shadow, Gold gold) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    // The shadow is drawn first, one pixel down and right, so the gold drawn over it leaves only
    // its lower-right edge showing.
    p.drawPath(text.translated(1, 1));

    const QRectF ink = text.boundingRect();
    QLinearGradient metal(ink.topLeft(), ink.bottomLeft());
    if (gold == Gold::Bright) {
        metal.setColorAt(0.0, QColor(255, 246, 196));
        metal.setColorAt(0.42, QColor(240, 200, 96));
        metal.setColorAt(0.58, QColor(201, 148, 42));
        metal.setColorAt(1.0, QColor(236, 184, 76));
    } else {
        metal.setColorAt(0.0, QColor(226, 170, 52));
        metal.setColorAt(0.42, QColor(196, 136, 24));
        metal.setColorAt(0.58, QColor(150, 98, 10));
        metal.setColorAt(1.0, QColor(186, 126, 26));
    }
    p.setBrush(metal);
    p.drawPath(text);
    p.restore();
}

void PaintEngraved(QPainter& p, const QPainterPath& text, const QColor& ink, const QColor& highlight) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(highlight);
    // The highlight is one pixel lower, so after the ink covers it only a thin line shows under
    // each stroke.
    p.drawPath(text.translated(0, 1));
    p.setBrush(ink);
    p.drawPath(text);
    p.restore();
}

}  // namespace skingen
