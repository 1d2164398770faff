/*
 * Checks that the 16-colour skin glyph and the PNG icon are decoded without Qt loading an
 * image-format plugin. It also checks that data which is not in the requested format decodes to a
 * null image.
 */
#include "builtin_pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QIcon>

#include "application.h"
#include "bitmap.h"

namespace {

const QString kSkin = QStringLiteral(ZANDRI_SOURCE_DIR "/skin/");

// Looks for a path containing /imageformats/ in the process's memory map, which exists only where
// /proc does. A failed open counts as not loaded.
bool ImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

TEST(BuiltinPictures, PalettePicturesAndTheIconAreReadWithoutAnyImagePlugin) {
    // A plugin once loaded stays mapped, so the check means nothing after another test in the
    // process has loaded one.
    if (ImagePluginLoaded()) GTEST_SKIP() << "an earlier test in this process loaded an image plugin";
    // The folder glyph is a 16-colour picture, which Qt's reader decodes.
    vcl::TBitmap glyph;
    glyph.LoadFromFile((kSkin + "folder_open.bmp").toStdString());
    EXPECT_EQ(glyph.Width(), 16);
    EXPECT_EQ(glyph.Height(), 16);
    const QImage icon = vcl::ReadBuiltinPicture(kSkin + "icon.png");
    EXPECT_EQ(icon.size(), QSize(32, 32));
    vcl::TApplication app;
    app.SetIcon((kSkin + "icon.png").toStdString());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(ImagePluginLoaded());
}

TEST(BuiltinPictures, WhatIsNoPictureOfItsFormatGivesANullImage) {
    EXPECT_TRUE(vcl::DecodeBuiltinPicture(QByteArray("BM not a picture"), "BMP").isNull());
    QFile png(kSkin + "icon.png");
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // Valid PNG bytes still give a null image when decoded as BMP.
    EXPECT_TRUE(vcl::DecodeBuiltinPicture(png.readAll(), "BMP").isNull());
    EXPECT_TRUE(vcl::ReadBuiltinPicture(kSkin + "missing.png").isNull());
}

}  // namespace
