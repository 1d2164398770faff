/*
 * Checks the header caption that the main window builds at start from the release's file_id.diz.
 * Each TitleCase row either writes the file or leaves it out, starts the window and compares the
 * caption with the expected text. Every row also checks the header's width, that no box appeared,
 * and the start and target directories. A directory carrying the file's name is treated the same
 * as a missing file.
 */
#include <filesystem>

#include "main_window_fixture.h"

namespace installertest {
namespace {

struct TitleCase {
    const char* what;
    const char* fileId;  // null: no file_id.diz
    // The caption expected after trimming, cutting at the end of the first line and converting the
    // bytes.
    std::string title;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.what; }

class ReleaseTitleTest : public MainWindowTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(ReleaseTitleTest, HeaderShowsFirstLineWidened) {
    if (GetParam().fileId) WriteRelease("file_id.diz", GetParam().fileId);
    auto form = Start();
    EXPECT_EQ(form->Header->Caption(), GetParam().title);
    // The width is 337 on every row, whether the caption is long, short or empty.
    EXPECT_EQ(form->Header->Width(), 337);
    EXPECT_TRUE(dialogs.Requests.empty());
    EXPECT_EQ(StartDir, Release());
    // DestDir keeps the default target from start; only the OK button changes it.
    EXPECT_EQ(DestDir, "c:\\tmp");
}

// LineFeedsOnly shows that bare line feeds do not end the first line. BlankOnly shows that a blank
// first line gives an empty caption rather than the second line. CtrlZEndsText shows that the text
// stops at that byte.
INSTANTIATE_TEST_SUITE_P(
    Files, ReleaseTitleTest,
    ::testing::Values(TitleCase{"Missing", nullptr, "Cant locate file_id.diz"},
                      TitleCase{"BlanksTrimmed", "  Two  words   \r\nsecond\r\n", "Two  words"},
                      TitleCase{"TabKept", "\tTabbed \r\n", "\tTabbed"},
                      TitleCase{"TenLines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n", "1"},
                      TitleCase{"LineFeedsOnly", "one\ntwo\n", "one\ntwo\n"},
                      TitleCase{"CtrlZEndsText", "Title\x1A" "after", "Title"},
                      TitleCase{"AmpersandUnescaped", "Rock & Roll\r\n", "Rock & Roll"},
                      TitleCase{"BlankOnly", "   \r\nsecond", ""},
                      // Bytes above 0x7F: UTF-8 when they are valid UTF-8, else Windows-1252.
                      TitleCase{"Utf8", "Caf\xC3\xA9 \xE2\x94\x80 1.0\r\n", "Caf\u00E9 \u2500 1.0"},
                      TitleCase{"Windows1252", "Caf\xE9 \x93Gold\x94 \x80 \x85", "Caf\u00E9 \u201CGold\u201D \u20AC \u2026"},
                      TitleCase{"BoxBytesOfDos", "\xDA\xC4\xBF Zandri \xC0\xC4\xD9", "\u00DA\u00C4\u00BF Zandri \u00C0\u00C4\u00D9"},
                      TitleCase{"UnassignedBytes", "a\x81\x8D\x8F\x90\x9D", "a\u0081\u008D\u008F\u0090\u009D"},
                      TitleCase{"ValidUtf8ThenAStrayByte", "\xC3\xA9\xE9", "\u00C3\u00A9\u00E9"},
                      TitleCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.what); });

// A directory with the file's name yields the same message and width as having no file at all.
TEST_F(MainWindowTest, DirectoryNamedFileIdIsNotTheTitle) {
    std::filesystem::create_directory(Release() + "/file_id.diz");
    auto form = Start();
    EXPECT_EQ(form->Header->Caption(), "Cant locate file_id.diz");
    EXPECT_EQ(form->Header->Width(), 337);
}

}  // namespace
}  // namespace installertest
