/*
 * Builds a modal message box from a dialog request: the icon and wrapped text side by side, an
 * optional password entry, then a centred row of the requested buttons. Each button stores its
 * modal result and closes the box. The layout fixes the size, which is then used to centre the
 * box.
 */
#include "message_dialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vcl {
namespace {

QStyle::StandardPixmap PixmapOf(TDialogIcon icon) {
    switch (icon) {
        case TDialogIcon::Information:
            return QStyle::SP_MessageBoxInformation;
        case TDialogIcon::Warning:
            return QStyle::SP_MessageBoxWarning;
        case TDialogIcon::Stop:
            return QStyle::SP_MessageBoxCritical;
        case TDialogIcon::Question:
            return QStyle::SP_MessageBoxQuestion;
        case TDialogIcon::None:
            break;
    }
    return QStyle::SP_CustomBase;
}

const char* CaptionOf(TMsgDlgBtn button) {
    switch (button) {
        case mbYes:
            return "&Yes";
        case mbNo:
            return "&No";
        case mbOK:
            return "OK";
        case mbCancel:
            return "Cancel";
    }
    return "";
}

// The width the text takes when its lines wrap at the limit only: its widest line.
int TextWidth(const QFontMetrics& metrics, const QString& text, int limit) {
    // The 1 << 20 height is tall enough that only the width limit shapes the text.
    return metrics.boundingRect(QRect(0, 0, limit, 1 << 20), Qt::TextWordWrap, text).width();
}

}  // namespace

// Starting with the cancel button's result means that closing the box by its title bar reports
// cancel.
MessageDialog::MessageDialog(const DialogRequest& request, const QRect& screen)
    : text_(new QLabel(QString::fromUtf8(request.Text))), answer_(ModalResultOf(request.CancelButton)) {
    setWindowTitle(QString::fromUtf8(request.Caption));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    const int limit = screen.width() / 2;
    // For a 1920-pixel-wide screen the limit is 960: a text measuring 300 gets a 300-pixel label,
    // and a longer one wraps at 960.
    text_->setFixedWidth(std::min(limit, TextWidth(text_->fontMetrics(), text_->text(), limit)));

    auto* body = new QHBoxLayout;
    if (request.Icon != TDialogIcon::None) {
        auto* icon = new QLabel;
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        icon->setPixmap(style()->standardIcon(PixmapOf(request.Icon)).pixmap(size, size));
        icon->setAlignment(Qt::AlignTop);
        body->addWidget(icon);
    }
    body->addWidget(text_);

    if (request.PasswordEntry) {
        entry_ = new QLineEdit;
        entry_->setEchoMode(QLineEdit::Password);
        entry_->setMinimumWidth(text_->width());
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Buttons always appear in this order, whatever the request lists; only those whose flag is
    // set in Buttons are made.
    for (TMsgDlgBtn b : {mbYes, mbNo, mbOK, mbCancel}) {
        if (!(request.Buttons & b)) continue;
        auto* button = new QPushButton(QString::fromUtf8(CaptionOf(b)));
        if (b == request.DefaultButton) {
            button->setDefault(true);
            // With a password entry, focus goes to the entry instead.
            if (!entry_) button->setFocus();
        }
        connect(button, &QPushButton::clicked, this, [this, b, out = request.PasswordEntry] {
            answer_ = ModalResultOf(b);
            // Only OK writes the typed password out. Every button closes with Accepted, so Answer,
            // not the dialog code, tells them apart.
            if (out && b == mbOK) *out = entry_->text().toStdString();
            done(QDialog::Accepted);
        });
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    if (entry_) layout->addWidget(entry_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (entry_) entry_->setFocus();
    adjustSize();
    // adjustSize runs first so that rect() has the final size. A 400 by 150 box on a 1920 by 1080
    // screen at the origin moves to (760, 465).
    move(screen.center() - rect().center());
}

}  // namespace vcl
