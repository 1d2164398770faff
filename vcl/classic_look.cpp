/*
 * Sets the classic look for the whole application. It loads the font files, switches to Qt's
 * "Windows" style only when another style is active, installs a fixed palette and sets TFont's
 * default font.
 */
#include "classic_look.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "font.h"
#include "font_faces.h"

namespace vcl {
namespace {

constexpr char kStyle[] = "Windows";

// The standard scheme: grey faces with white and dark grey bevels, white text boxes, a navy selection.
QPalette StandardScheme() {
    const QColor face(0xC0, 0xC0, 0xC0), shadow(0x80, 0x80, 0x80);
    QPalette p;
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, face);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(0xDF, 0xDF, 0xDF));
    p.setColor(QPalette::Mid, shadow);
    p.setColor(QPalette::Dark, shadow);
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::PlaceholderText, shadow);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x00, 0x00, 0xFF));
    // Disabled text is grey, engraved with white.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, shadow);
    p.setColor(QPalette::Disabled, QPalette::Base, face);
    return p;
}

}  // namespace

void UseClassicLook() {
    LoadFontFiles();
    // The style name is compared without regard to case, so a repeated call keeps the style
    // already in place instead of creating it again.
    if (QApplication::style()->name().compare(QLatin1String(kStyle), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QLatin1String(kStyle)));
    QApplication::setPalette(StandardScheme());
    QApplication::setFont(TFont().ToQFont());
}

}  // namespace vcl
