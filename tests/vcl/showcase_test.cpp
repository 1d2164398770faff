/*
 * Builds the showcase from its description and checks when OnCreate runs, the client size, each
 * control's geometry, visibility and parent, some property values read in, and sampled pixels of
 * the painted window.
 */
#include "bitmap.h"
#include "showcase.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace vcl;

TEST(Showcase, EveryControlOfTheDescriptionIsInPlace) {
    TShowcase window(nullptr);
    EXPECT_EQ(window.log, (std::vector<std::string>{"create:hidden"})) << "OnCreate runs before the window shows";
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.Window()));
    // The client is 401 wide but the picture 400, so column 400 shows the form's own colour;
    // vertically the client is one row shorter than the picture.
    EXPECT_EQ(window.ClientWidget()->size(), QSize(401, 349));

    struct Place { TControl* control; QRect bounds; };
    const Place places[] = {
        {window.Image1, {0, 0, 400, 350}},       {window.Header, {32, 124, 337, 20}},
        {window.label1, {32, 160, 201, 13}},     {window.Memo1, {32, 184, 200, 92}},
        {window.ProgressBar, {32, 290, 200, 16}}, {window.Edit1, {242, 168, 129, 21}},
        {window.DirectoryListBox1, {242, 192, 129, 49}}, {window.DriveComboBox1, {242, 248, 129, 19}},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.control->Widget()->geometry(), p.bounds) << p.control->Name;
        EXPECT_TRUE(p.control->Widget()->isVisible()) << p.control->Name;
        EXPECT_EQ(p.control->Widget()->parentWidget(), window.ClientWidget()) << p.control->Name;
    }
    EXPECT_EQ(window.OpenDialog1->Filter, "Dirs|.|Dirs2|..");
    EXPECT_EQ(window.Edit1->Text(), "Enter new dirname here...");
    EXPECT_EQ(window.ProgressBar->Position(), 40);
    EXPECT_EQ(window.DriveComboBox1->DirList(), window.DirectoryListBox1);

    const QImage shot = window.ClientWidget()->grab().toImage();
    TBitmap background;
    background.LoadFromFile(ZANDRI_SOURCE_DIR "/skin/background.bmp");
    // Pixels matched at two places against the bitmap file show the picture is drawn unscaled from
    // the top-left.
    EXPECT_EQ(shot.pixel(5, 5), background.Image().pixel(5, 5)) << "the picture at its natural size";
    EXPECT_EQ(shot.pixel(10, 340), background.Image().pixel(10, 340));
    EXPECT_EQ(ColorFromRgb(shot.pixel(400, 100)), clBlack) << "the window's colour right of the picture";
    int white = 0;
    // This area is the Header's bounds, 32,124 to 369,144.
    for (int x = 32; x < 369; ++x)
        for (int y = 124; y < 144; ++y) white += ColorFromRgb(shot.pixel(x, y)) == clWhite;
    EXPECT_GT(white, 20) << "the title is drawn over the picture";
}

}  // namespace
