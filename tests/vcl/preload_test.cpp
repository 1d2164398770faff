#include "preload.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QtCore/qglobal.h>

#include "bitmap.h"
#include "builtin_pictures.h"

// The platform layer's own pictures live in its resources, which a static library brings along
// only when named.
static void UseThePlatformResources() { Q_INIT_RESOURCE(vcl); }

namespace {

const QString kSkin = QStringLiteral(ZANDRI_SOURCE_DIR "/skin");

// One process, one preloading: the whole behaviour in one test.
TEST(Preload, GivesTheFoldersPlainBmpPicturesAsTheMainThreadDecodesThemAndNothingElse) {
    vcl::StartPreloading(kSkin);
    vcl::WaitForFontConfiguration();
    vcl::TBitmap direct;
    direct.LoadFromFile((kSkin + "/background.bmp").toStdString());
    const std::optional<QImage> preloaded = vcl::PreloadedPicture(kSkin + "/background.bmp");
    ASSERT_TRUE(preloaded);
    EXPECT_EQ(*preloaded, direct.Image());
    // A 16-colour picture is Qt's reader's, which stays on the main thread.
    EXPECT_FALSE(vcl::PreloadedPicture(kSkin + "/folder_open.bmp"));
    EXPECT_FALSE(vcl::PreloadedPicture(kSkin + "/missing.bmp"));
    EXPECT_FALSE(vcl::PreloadedPicture(kSkin + "/../skin/background.bmp.bak"));
    EXPECT_FALSE(vcl::PreloadedPicture(QStringLiteral("/elsewhere/background.bmp")));
}

TEST(PictureFileBytes, ReadsResourcesAndFilesAlikeAndNothingForAMissingOne) {
    UseThePlatformResources();
    QFile file(kSkin + "/folder_open.bmp");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray expected = file.readAll();
    EXPECT_EQ(vcl::PictureFileBytes(QStringLiteral(":/vcl/folder_open.bmp")), expected);
    EXPECT_EQ(vcl::PictureFileBytes(kSkin + "/folder_open.bmp"), expected);
    EXPECT_FALSE(vcl::PictureFileBytes(QStringLiteral(":/vcl/missing.bmp")));
    EXPECT_FALSE(vcl::PictureFileBytes(kSkin + "/missing.bmp"));
}

}  // namespace
