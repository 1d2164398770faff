/*
 * Implements TCanvas drawing. Each operation first copies the pen, brush, font or copy mode it
 * needs, then draws through WithPainter. WithPainter uses the painter lent by BeginPaint when
 * there is one, and otherwise opens a painter on the attached image. Copy modes become Qt raster
 * operations, and pen styles become QPen styles.
 */
#include "canvas.h"

#include "graphic.h"

#include <QPainter>

namespace vcl {
namespace {

// Any code without a case, cmSrcCopy included, simply replaces the destination pixels.
QPainter::CompositionMode ModeOf(TCopyMode mode) {
    switch (mode) {
    case cmSrcAnd: return QPainter::RasterOp_SourceAndDestination;
    case cmSrcPaint: return QPainter::RasterOp_SourceOrDestination;
    case cmSrcInvert: return QPainter::RasterOp_SourceXorDestination;
    case cmNotSrcCopy: return QPainter::RasterOp_NotSource;
    default: return QPainter::CompositionMode_Source;
    }
}

QPen ToQPen(const TPen& pen) {
    // A clear pen draws no outline, so its width and colour are ignored.
    if (pen.Style == psClear) return QPen(Qt::NoPen);
    QPen q(ToQColor(pen.Color));
    q.setWidth(pen.Width);
    switch (pen.Style) {
    case psDash: q.setStyle(Qt::DashLine); break;
    case psDot: q.setStyle(Qt::DotLine); break;
    case psDashDot: q.setStyle(Qt::DashDotLine); break;
    case psDashDotDot: q.setStyle(Qt::DashDotDotLine); break;
    default: q.setStyle(Qt::SolidLine); break;
    }
    return q;
}

}  // namespace

void TCanvas::WithPainter(const std::function<void(QPainter&)>& draw) {
    if (painter_) {
        // save and restore keep the composition mode, clip and pen set by draw from leaking into
        // the rest of the lent painter's paint.
        painter_->save();
        draw(*painter_);
        painter_->restore();
    } else if (image_ && !image_->isNull()) {
        QPainter painter(image_);
        draw(painter);
    }
}

void TCanvas::CopyRect(const TRect& dest, const TGraphic& picture, const TRect& source) {
    if (picture.Empty() || dest.Width() <= 0 || dest.Height() <= 0 || source.Width() <= 0 || source.Height() <= 0)
        return;
    const QRect wanted(source.Left, source.Top, source.Width(), source.Height());
    // Only the part of the source inside the picture is copied, and the target shrinks to match.
    const QRect readable = wanted.intersected(picture.Image().rect());
    if (readable.isEmpty()) return;
    // The readable part keeps its place within the destination, scaled when the sizes differ.
    const double sx = static_cast<double>(dest.Width()) / source.Width();
    const double sy = static_cast<double>(dest.Height()) / source.Height();
    const QRectF target(dest.Left + (readable.left() - source.Left) * sx, dest.Top + (readable.top() - source.Top) * sy,
                        readable.width() * sx, readable.height() * sy);
    const QImage part = picture.Image().copy(readable);
    const TCopyMode mode = CopyMode;
    WithPainter([&](QPainter& p) {
        p.setCompositionMode(ModeOf(mode));
        p.drawImage(target, part);
    });
}

void TCanvas::Draw(int x, int y, const TGraphic& picture) {
    if (picture.Empty()) return;
    const TCopyMode saved = CopyMode;
    // Draw always copies plainly and afterwards restores the caller's CopyMode.
    CopyMode = cmSrcCopy;
    CopyRect(Rect(x, y, x + picture.Width(), y + picture.Height()), picture,
             Rect(0, 0, picture.Width(), picture.Height()));
    CopyMode = saved;
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    // An empty or inverted rectangle draws nothing at all, not even its outline.
    if (x2 <= x1 || y2 <= y1) return;
    const TPen pen = Pen;
    const TBrush brush = Brush;
    WithPainter([&](QPainter& p) {
        // Antialiasing is off so the outline lands on whole pixels. The fill covers x1..x2-1
        // before the outline is drawn over it.
        p.setRenderHint(QPainter::Antialiasing, false);
        if (brush.Style == bsSolid) p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), ToQColor(brush.Color));
        p.setBrush(Qt::NoBrush);
        p.setPen(ToQPen(pen));
        // A one-pixel pen draws a QRect's outline through its last column and row.
        p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    });
}

void TCanvas::FillRect(const TRect& r) {
    // A clear brush or an empty rectangle leaves the pixels as they are.
    if (Brush.Style == bsClear || r.Width() <= 0 || r.Height() <= 0) return;
    const QColor color = ToQColor(Brush.Color);
    WithPainter([&](QPainter& p) { p.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), color); });
}

void TCanvas::DrawText(const TRect& r, const std::string& text, int qtFlags) {
    const TFont font = Font;
    WithPainter([&](QPainter& p) {
        p.setFont(font.ToQFont());
        p.setPen(ToQColor(font.Color));
        // The clip is intersected with any existing clip, so text stays inside r and inside the
        // current paint area. In both WithPainter paths the clip is gone after the call.
        p.setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()), Qt::IntersectClip);
        p.drawText(QRect(r.Left, r.Top, r.Width(), r.Height()), qtFlags, QString::fromStdString(text));
    });
}

}  // namespace vcl
