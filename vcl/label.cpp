#include "label.h"

#include <QFontMetrics>

namespace vcl {
namespace {

// The characters drawn for a caption with mnemonic marks: "&&" is one "&", a single "&" is not drawn.
QString WithoutMnemonicMarks(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && ++i == caption.size()) break;
        shown += caption[i];
    }
    return shown;
}

}  // namespace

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

void TLabel::ApplyFont() {
    TGraphicControl::ApplyFont();
    AdjustBounds();
}

void TLabel::AdjustBounds() {
    // Measured once the description is read, with the caption and font it gives.
    if (!autoSize_ || Loading()) return;
    const QFontMetrics metrics(Font().ToQFont());
    QString text = QString::fromStdString(caption_);
    if (showAccelChar_) text = WithoutMnemonicMarks(text);
    // The sum of the characters' advances: ink that a last character draws past its advance is cut,
    // as it was by the original.
    const int width = metrics.horizontalAdvance(text);
    SetBounds(Left(), Top(), width, metrics.height());
}

void TLabel::Paint() {
    Canvas().Brush.Color = Color();
    Canvas().Brush.Style = bsSolid;
    if (!transparent_) Canvas().FillRect(Rect(0, 0, Width(), Height()));
    Canvas().DrawText(Rect(0, 0, Width(), Height()), caption_, TextFlags());
}

}  // namespace vcl
