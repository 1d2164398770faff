#include "drive_combo_box.h"

#include "application.h"
#include "current_dir.h"
#include "directory_list_box.h"
#include "drives.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <cctype>

namespace vcl {
namespace {

// The field shows the box's own colour; the frame and the drop-down button keep the desktop's.
class DriveBox : public QComboBox {
protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        // A box with the focus shows its field selected, as the style draws it.
        if (!(option.state & QStyle::State_HasFocus))
            painter.fillRect(style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this),
                             palette().base());
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

}  // namespace

TDriveComboBox::TDriveComboBox(TComponent* AOwner) : TWinControl(AOwner), combo_(new DriveBox) {
    SetWidget(combo_);
    // The drop-down list is a window of its own: it takes the box's colours and font only when told.
    combo_->view()->window()->setAttribute(Qt::WA_WindowPropagation);
    ReceiveMouseAt(combo_);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 19);
    for (const TDrive& d : Drives())
        combo_->addItem(QStringLiteral("%1: [%2]").arg(QChar(QLatin1Char(static_cast<char>(std::tolower(d.Letter)))),
                                                      QString::fromStdString(d.Root)),
                        QChar(QLatin1Char(d.Letter)));
    drive_ = DriveOf(ProcessCurrentDir());
    ShowDrive(drive_);
    // Every change of the selection by the user, by mouse or keyboard, chooses that drive.
    QObject::connect(combo_, &QComboBox::currentIndexChanged, combo_, [this](int index) {
        if (showing_ || index < 0) return;
        const char letter = combo_->itemData(index).toChar().toLatin1();
        Dispatch([this, letter] { SetDrive(letter); });
    });
}

void TDriveComboBox::ShowDrive(char letter) {
    showing_ = true;
    combo_->setCurrentIndex(combo_->findData(QChar(QLatin1Char(letter))));
    showing_ = false;
}

void TDriveComboBox::SetDrive(char letter) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (letter == drive_) return;
    drive_ = letter;
    ShowDrive(letter);
    if (dirList_) dirList_->ChangeDrive(letter);
}

int TDriveComboBox::ItemCount() const { return combo_->count(); }

std::string TDriveComboBox::ItemText(int index) const { return combo_->itemText(index).toStdString(); }

}  // namespace vcl
