#include "label.h"

#include <QFontMetrics>

namespace vcl {

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 65, 17); }

void TLabel::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAutoSize(bool value) {
    autoSize_ = value;
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment value) {
    alignment_ = value;
    Invalidate();
}

void TLabel::SetTransparent(bool value) {
    transparent_ = value;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
    showAccelChar_ = value;
    AdjustBounds();
    Invalidate();
}

int TLabel::TextFlags() const {
    int flags = Qt::AlignTop | Qt::TextSingleLine;
    flags |= showAccelChar_ ? Qt::TextShowMnemonic : 0;
    switch (alignment_) {
    case taCenter: flags |= Qt::AlignHCenter; break;
    case taRightJustify: flags |= Qt::AlignRight; break;
    default: flags |= Qt::AlignLeft; break;
    }
    return flags;
}

void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    if (!autoSize_) return;
    const QFontMetrics metrics(Font().ToQFont());
    const QString text = QString::fromStdString(caption_);
    const int width = metrics.size(TextFlags(), text).width();
    SetBounds(Left(), Top(), width, metrics.height());
}

void TLabel::Paint() {
    Canvas().Brush.Color = Color();
    Canvas().Brush.Style = bsSolid;
    if (!transparent_) Canvas().FillRect(Rect(0, 0, Width(), Height()));
    Canvas().DrawText(Rect(0, 0, Width(), Height()), caption_, TextFlags());
}

}  // namespace vcl
