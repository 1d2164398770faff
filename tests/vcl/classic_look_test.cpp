// The standard controls look as the late-1990s desktop drew them, in the colours a window gives them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "colors.h"
#include "current_dir.h"
#include "drive_combo_box.h"
#include "drives.h"
#include "form.h"

namespace {

using namespace vcl;

// Checks the process-wide style and three colours of the standard scheme: button face grey C0C0C0,
// highlight navy 000080 and window white.
TEST(ClassicLook, TheWholeApplicationUsesTheWindowsStyleAndTheStandardScheme) {
    EXPECT_EQ(QApplication::style()->name().toLower(), "windows");
    EXPECT_EQ(ToQColor(clBtnFace), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(ToQColor(clHighlight), QColor(0x00, 0x00, 0x80));
    EXPECT_EQ(ToQColor(clWindow), QColor(Qt::white));
}

TEST(ClassicLook, ABlackDriveBoxIsBlackWithWhiteTextAndItsDropDownListToo) {
    // One drive keeps the list short. ResetDrives at the end restores the default table for later
    // tests.
    SetDriveRoots({"/"});
    TForm form(nullptr);
    auto* box = &form.Make<TDriveComboBox>();
    box->SetParent(&form);
    box->SetBounds(0, 0, 129, 19);
    TFont font;
    font.Color = clWhite;
    box->SetFont(font);
    box->SetColor(clBlack);
    auto* combo = static_cast<QComboBox*>(box->Widget());

    // grab renders the widget off screen. The field is sampled mid-width near the bottom edge and
    // the arrow button three pixels inside its rect, so the field must turn black while the button
    // keeps the grey face.
    const QImage shot = combo->grab().toImage();
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QRect arrow =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    EXPECT_EQ(shot.pixelColor(combo->width() / 2, combo->height() - 4), QColor(Qt::black)) << "the field";
    EXPECT_EQ(shot.pixelColor(arrow.left() + 3, arrow.top() + 3), QColor(0xC0, 0xC0, 0xC0)) << "the button";

    // The drop-down list's view carries the box's colours as well, with the navy highlight kept so
    // a selection stays visible.
    const QPalette dropDown = combo->view()->palette();
    EXPECT_EQ(dropDown.color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(dropDown.color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(dropDown.color(QPalette::Highlight), QColor(0x00, 0x00, 0x80))
        << "a selection readable on black";
    ResetDrives();
}

}  // namespace
