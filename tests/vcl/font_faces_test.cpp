// Which face draws each of the designs' fonts, and what happens when a font package is missing.
#include "font_faces.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <string>
#include <vector>

namespace {

using namespace vcl;

// One row per case. name becomes the test's name through the instantiation's lambda and PrintTo.
struct FaceCase {
    const char* name;
    std::string font;
    int pixels;
    TFontStyles style;
    QString family;
    int cellHeight;  // 0: not checked
    bool bold;
    friend void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }
};

class InstalledFace : public ::testing::TestWithParam<FaceCase> {
protected:
    // Font files are loaded once, before the suite's first case.
    static void SetUpTestSuite() { LoadFontFiles(); }
};

TEST_P(InstalledFace, IsThePeriodFace) {
    const FaceCase& c = GetParam();
    // Face turns a design font name, pixel size and style into a QFont, and the name is matched
    // without regard to case.
    const QFont font = InstalledFaces().Face(c.font, c.pixels, c.style);
    const QFontInfo info(font);
    // Qt may name the foundry after the family: "Nimbus Sans [urw]".
    EXPECT_TRUE(info.family().startsWith(c.family)) << info.family().toStdString();
    EXPECT_EQ(info.bold(), c.bold);
    // Every face must have antialiasing turned off.
    EXPECT_EQ(font.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias) << "period text is not smoothed";
    if (c.cellHeight) {
        EXPECT_EQ(QFontMetrics(font).height(), c.cellHeight);
    }
}

// Regular 11-pixel MS Sans Serif keeps its 13-pixel cells. Its bold goes to Tahoma at 11 pixels
// and to Nimbus Sans at 16 and 19. Terminal goes to Px IBM CGA in 8-pixel cells.
INSTANTIATE_TEST_SUITE_P(
    Faces, InstalledFace,
    ::testing::Values(
        // 8 points: characters of 11 pixels in cells of 13, as the original drew them.
        FaceCase{"SansRegular11", "MS Sans Serif", 11, 0, "MS Sans Serif", 13, false},
        FaceCase{"SansNameCaseBlind", "ms sans serif", 11, 0, "MS Sans Serif", 13, false},
        FaceCase{"SansBold11", "MS Sans Serif", 11, fsBold, "Tahoma", 0, true},
        FaceCase{"SansBold16", "MS Sans Serif", 16, fsBold, "Nimbus Sans", 0, true},
        FaceCase{"SansBold19", "MS Sans Serif", 19, fsBold, "Nimbus Sans", 0, true},
        FaceCase{"Terminal8", "Terminal", 8, 0, "Px IBM CGA", 8, false}),
    [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

TEST(InstalledFaces, TerminalCellsAreEightByEightForEveryGlyph) {
    LoadFontFiles();
    const QFontMetrics metrics(InstalledFaces().Face("Terminal", 8, 0));
    // Narrow and wide letters, a dot, and block and box characters must each advance exactly 8
    // pixels.
    for (const QChar c : QStringLiteral("Wi.\u2588\u2591\u2554\u2550"))
        EXPECT_EQ(metrics.horizontalAdvance(c), 8) << std::hex << int{c.unicode()};
    EXPECT_EQ(metrics.height(), 8) << "block characters of neighbouring lines meet without a seam";
}

TEST(FontFiles, AMissingPackageGivesOneWarningAndTodaysFonts) {
    // A fresh FontFaces rather than the shared InstalledFaces, so the failed loads touch no other
    // test.
    FontFaces faces;
    const std::vector<std::string> warnings = faces.Load({{"/nonexistent/ms_sans_serif.ttf", "fonts-wine"},
                                                          {"/nonexistent/tahoma.ttf", "fonts-wine"},
                                                          {"/nonexistent/Px_IBM_CGA.ttf", "fonts-pc"}});
    // Three files fail but only two warnings appear: one per package, with fonts-wine named once.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(
        warnings[0],
        "warning: cannot load /nonexistent/ms_sans_serif.ttf (Debian package fonts-wine); the system's fonts "
        "stand in");
    EXPECT_NE(warnings[1].find("fonts-pc"), std::string::npos);

    // With nothing loaded, Face falls back to system fonts, and Terminal still gets a fixed-pitch
    // one.
    EXPECT_FALSE(QFontInfo(faces.Face("MS Sans Serif", 11, 0)).family().startsWith("MS Sans Serif"));
    const QFont terminal = faces.Face("Terminal", 8, 0);
    EXPECT_FALSE(QFontInfo(terminal).family().startsWith("Px IBM CGA"));
    EXPECT_TRUE(QFontInfo(terminal).fixedPitch());
}

}  // namespace
