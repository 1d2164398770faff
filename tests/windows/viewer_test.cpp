// The info viewer reading its file at creation.
#include <gtest/gtest.h>

#include "memo.h"
#include "windows_fixture.h"

namespace {

using windowstest::Windows;

// The memo's text as designed: three empty CR LF lines, then the message. A failed load must leave
// this text unchanged.
const std::string kDesignLines = "\r\n\r\n\r\nCouldn't find ZANDRI.NFO";

// A missing zandri.nfo gives exactly one Stop box with only an OK button, and the viewer is not
// shown.
TEST(Viewer, MissingFileShowsOneErrorBoxAndKeepsTheDesignLines) {
    Windows w;
    const auto requests = w.ViewerRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Text, "Cannot open file zandri.nfo.");
    EXPECT_EQ(requests[0].Icon, vcl::TDialogIcon::Stop);
    EXPECT_EQ(requests[0].Buttons, vcl::mbOK);
    EXPECT_EQ(w.form2->Memo1->Text(), kDesignLines);
    EXPECT_FALSE(w.form2->Visible());
}

// name labels the case in test output, file is the name written into the start directory, bytes
// its contents, and shown the memo text expected.
struct LoadCase {
    const char* name;
    std::string file;
    std::string bytes;
    std::string shown;
};

// Only the label is printed, so failure messages name the case instead of dumping its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ViewerLoads : public ::testing::TestWithParam<LoadCase> {};

// A successful load must ask for no dialog at all.
TEST_P(ViewerLoads, ShowsTheFileAsTheMemoText) {
    Windows w(std::make_pair(GetParam().file, GetParam().bytes));
    EXPECT_TRUE(w.ViewerRequests().empty());
    EXPECT_EQ(w.form2->Memo1->Text(), GetParam().shown);
}

// LF and CR alone each become CR LF, a NUL ends the text, the file is found whatever the case of
// its name, and code page 437 graphics become their Unicode box and block characters.
INSTANTIATE_TEST_SUITE_P(
    Files, ViewerLoads,
    ::testing::Values(LoadCase{"CrLf", "zandri.nfo", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
                      LoadCase{"Lf", "zandri.nfo", "one\ntwo\n", "one\r\ntwo\r\n"},
                      LoadCase{"LfCr", "zandri.nfo", "one\n\rtwo", "one\r\n\r\ntwo"},
                      LoadCase{"Nul", "zandri.nfo", std::string("kept\0cut\r\nalso cut", 18), "kept"},
                      LoadCase{"Empty", "zandri.nfo", "", ""},
                      LoadCase{"UpperCaseName", "ZANDRI.NFO", "found", "found"},
                      LoadCase{"Cp437Shades", "zandri.nfo", "\xB0\xB1\xB2\xDB", "\u2591\u2592\u2593\u2588"},
                      LoadCase{"Cp437Boxes", "zandri.nfo", "\xC9\xCD\xBB\xBA\xC8\xBC\xC5\xDF",
                               "\u2554\u2550\u2557\u2551\u255A\u255D\u253C\u2580"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// Each of the bytes 0xB0 to 0xDF must turn into exactly one UTF-16 unit in the box and block
// range.
TEST(Viewer, EveryByteFrom0xB0To0xDFIsAGraphicGlyph) {
    std::string bytes;
    for (int b = 0xB0; b <= 0xDF; ++b) bytes += static_cast<char>(b);
    Windows w(std::make_pair(std::string("zandri.nfo"), bytes));
    const QString text = QString::fromStdString(w.form2->Memo1->Text());
    // 0xDF - 0xB0 + 1 = 48 bytes, so 48 characters, one per byte.
    ASSERT_EQ(text.size(), 0xDF - 0xB0 + 1);
    for (QChar c : text) {
        // U+2500..U+259F: box drawing, block elements and shades.
        EXPECT_GE(c.unicode(), 0x2500) << std::hex << int(c.unicode());
        EXPECT_LE(c.unicode(), 0x259F) << std::hex << int(c.unicode());
    }
}

}  // namespace
