/*
 * Paints one row of a directory list: a folder glyph, open or closed, indented by the row's level,
 * then the name cut short at the right to fit. PlaceDirectoryItem works out the glyph rectangle,
 * the text rectangle and the shown text, and paint draws from them. Both glyphs are read from the
 * library's resources once each, their background colour turned transparent.
 */
#include "directory_item.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "builtin_pictures.h"

// The glyphs live in this library's resources, which a static library only brings along when named
// (from outside any namespace).
static void LoadResources() {
    Q_INIT_RESOURCE(vcl);
}

namespace vcl {
namespace {

constexpr int kGlyphSide = 16;
constexpr int kIndent = 4;
constexpr int kMargin = 1;
constexpr int kGap = 3;

// The bottom-left pixel's colour marks the glyph's transparent parts.
QPixmap Glyph(const QString& resource) {
    LoadResources();
    QImage picture = ReadBuiltinPicture(resource).convertToFormat(QImage::Format_ARGB32);
    // After converting to ARGB32 the comparison is exact, alpha included; every pixel equal to
    // that one becomes fully transparent.
    const QRgb clear = picture.pixel(0, picture.height() - 1);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == clear) picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QPixmap::fromImage(picture);
}

const QPixmap& OpenGlyph() {
    // The static is built on the first call, so each picture is read and processed only once.
    static const QPixmap glyph = Glyph(QStringLiteral(":/vcl/folder_open.bmp"));
    return glyph;
}

const QPixmap& ClosedGlyph() {
    static const QPixmap glyph = Glyph(QStringLiteral(":/vcl/folder_closed.bmp"));
    return glyph;
}

}  // namespace

// For a row from x 0 to 199 and 20 high at level 2: glyphLeft = 0 + 1 + 8 = 9, the glyph spans 9
// to 24 and sits 2 pixels down, textLeft = 24 + 1 + 3 = 28 and room = 199 + 1 - 1 - 28 = 171.
DirectoryItemPlaces PlaceDirectoryItem(const QRect& row, int level, const QString& name,
                                       const QFontMetrics& metrics) {
    DirectoryItemPlaces places;
    const int glyphLeft = row.left() + kMargin + level * kIndent;
    places.Glyph = QRect(glyphLeft, row.top() + (row.height() - kGlyphSide) / 2, kGlyphSide, kGlyphSide);
    const int textLeft = places.Glyph.right() + 1 + kGap;
    // A row too narrow for any text gets room 0 instead of a negative width.
    const int room = std::max(0, row.right() + 1 - kMargin - textLeft);
    places.Shown = metrics.elidedText(name, Qt::ElideRight, room);
    places.Text =
        QRect(textLeft, row.top(), std::min(room, metrics.horizontalAdvance(places.Shown)), row.height());
    return places;
}

void DirectoryItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const DirectoryItemPlaces places =
        PlaceDirectoryItem(option.rect, index.data(kDirectoryLevelRole).toInt(),
                           index.data(Qt::DisplayRole).toString(), option.fontMetrics);
    painter->save();
    // Clipping keeps a deeply indented glyph or text from drawing past this row.
    painter->setClipRect(option.rect);
    painter->drawPixmap(places.Glyph.topLeft(),
                        index.data(kDirectoryOpenRole).toBool() ? OpenGlyph() : ClosedGlyph());
    // The highlight and the focus mark surround the name only.
    const QRect mark = places.Text.adjusted(-1, 0, 1, 0);
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) painter->fillRect(mark, option.palette.brush(QPalette::Highlight));
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(places.Text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, places.Shown);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // QStyleOptionFocusRect is a different type, so only the shared QStyleOption part is
        // copied from the row's option.
        focus.QStyleOption::operator=(option);
        focus.rect = mark;
        // The focus frame is drawn against the colour actually under the mark, the highlight when
        // selected.
        focus.backgroundColor = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
        option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}

}  // namespace vcl
