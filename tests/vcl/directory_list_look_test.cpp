// How the directory list draws its items: deep paths stay readable in the control's 129 pixels.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "current_dir.h"
#include "directory_list_box.h"
#include "drives.h"
#include "form.h"
#include "temp_dir.h"

namespace {

using namespace vcl;

// The main window's list: 129 x 49, black with white text.
struct ListOnAForm {
    // With the 16-pixel rows checked below, 49 pixels hold three full rows, so a deep path must
    // fit across rather than down.
    ListOnAForm() {
        form.SetClientSize(401, 349);
        // Created through the form, then placed inside the form's window by SetParent.
        list = &form.Make<TDirectoryListBox>();
        list->SetParent(&form);
        list->SetBounds(242, 192, 129, 49);
        list->SetColor(clBlack);
        TFont font;
        font.Color = clWhite;
        list->SetFont(font);
        form.Show();
    }
    TForm form{nullptr};
    TDirectoryListBox* list = nullptr;
};

// Counts pure yellow pixels in r, with its right and bottom edges excluded. More than 20 of them
// is taken below as a drawn folder glyph.
int YellowPixelsIn(const QImage& shot, const TRect& r) {
    int count = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) count += shot.pixelColor(x, y) == QColor(255, 255, 0);
    return count;
}

TEST(DirectoryListLook, AtDepthSixNamesShowWholeAfterSmallIndentedFolders) {
    vcltest::TempDir drive;
    const std::vector<std::string> path = {"Games", "Zandri", "Demo", "Some Folder", "Release", "Disk 1"};
    std::string deep = drive.Path();
    for (const std::string& name : path) deep += "/" + name;
    std::filesystem::create_directories(deep + "/Sub");
    std::filesystem::create_directories(deep + "/A folder with a name far too long for the list");
    SetDriveRoots({drive.Path()});
    ChDir(deep);

    ListOnAForm window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form.Window()));
    TDirectoryListBox& list = *window.list;
    // One drive root, six path levels and the two subfolders: 9 items.
    ASSERT_EQ(list.ItemCount(), 1 + 6 + 2);
    EXPECT_EQ(list.ItemHeight(), 16);

    const TDirectoryItemLook root = list.ItemLook(0);
    for (int i = 0; i < list.ItemCount(); ++i) {
        const TDirectoryItemLook look = list.ItemLook(i);
        // Item i sits at level i, except that both subfolders sit at level 7 below Disk 1 at index
        // 6. For example, item 8 is indented min(8, 7) * 4 = 28 pixels past the root's glyph.
        const int level = std::min(i, 7);
        SCOPED_TRACE("item " + list.ItemText(i));
        // Items 0 to 6 are the root and the path. Items 7 and 8 are the subfolders, sorted with
        // the long name first.
        EXPECT_EQ(look.Open, i <= 6) << "open folders down the path, closed ones below it";
        EXPECT_EQ(look.Glyph.Left - root.Glyph.Left, level * 4) << "a few pixels a level";
        EXPECT_EQ(look.Glyph.Width(), 16);
        EXPECT_EQ(look.Glyph.Height(), 16) << "no taller than the row";
        EXPECT_GT(look.Text.Left, look.Glyph.Right) << "the name after the glyph";
        EXPECT_LE(look.Text.Right, list.Width() - 2) << "within the list";
        // The glyph's rectangle is checked against a fresh grab of the list widget.
        EXPECT_GT(YellowPixelsIn(window.list->Widget()->grab().toImage(), look.Glyph), 20)
            << "the glyph is drawn";
        // All but the drive's root, a path of the test's temporary folder, and the one long name.
        if (i != 0 && i != 7) {
            EXPECT_EQ(look.Shown, list.ItemText(i)) << "short names are not cut";
        }
    }
    const TDirectoryItemLook longName = list.ItemLook(7);
    ASSERT_EQ(list.ItemText(7), "A folder with a name far too long for the list");
    // A trailing ellipsis shows the long name was cut on the right. More than 6 characters shows
    // it was cut only to fit.
    EXPECT_TRUE(QString::fromStdString(longName.Shown).endsWith(QChar(0x2026))) << longName.Shown;
    EXPECT_GT(longName.Shown.size(), 6u) << "cut only as far as needed";
}

}  // namespace
