// The default presenter: a real modal Qt dialog, centred on the screen, text wrapped at half its width.
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs.h"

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

class QtPresenter : public DialogPresenter {
public:
    int Present(const DialogRequest& request) override {
        QDialog box;
        box.setWindowTitle(QString::fromUtf8(request.Caption));
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);

        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);

        auto* text = new QLabel(QString::fromUtf8(request.Text));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setMaximumWidth(area.width() / 2);

        auto* body = new QHBoxLayout;
        if (request.Icon != TDialogIcon::None) {
            auto* icon = new QLabel;
            const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
            icon->setPixmap(box.style()->standardIcon(PixmapOf(request.Icon)).pixmap(size, size));
            icon->setAlignment(Qt::AlignTop);
            body->addWidget(icon);
        }
        body->addWidget(text, 1);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        int result = ModalResultOf(request.CancelButton);
        for (TMsgDlgBtn b : {mbYes, mbNo, mbOK, mbCancel}) {
            if (!(request.Buttons & b)) continue;
            auto* button = new QPushButton(QString::fromUtf8(CaptionOf(b)));
            if (b == request.DefaultButton) {
                button->setDefault(true);
                button->setFocus();
            }
            QObject::connect(button, &QPushButton::clicked, &box, [&box, &result, b] {
                result = ModalResultOf(b);
                box.done(QDialog::Accepted);
            });
            buttons->addWidget(button);
        }
        buttons->addStretch();

        auto* layout = new QVBoxLayout(&box);
        layout->addLayout(body);
        layout->addLayout(buttons);
        layout->setSizeConstraint(QLayout::SetFixedSize);

        box.adjustSize();
        box.move(area.center() - box.rect().center());
        box.exec();  // closing the box without a button leaves the cancel answer in result
        return result;
    }
};

}  // namespace

DialogPresenter& QtDialogPresenter() {
    static QtPresenter presenter;
    return presenter;
}

}  // namespace vcl
