/*
 * Tests ReadFirstLine and ReadFileBytes against files written into a fresh temporary directory.
 * The ReadFirstLine checks cover where the first line ends (CR, CR LF or Ctrl-Z), how relative
 * names are matched without regard to case, and what a missing file raises. The ReadFileBytes
 * check expects whole files back byte for byte, and an EInOutError for a missing file. FileExists
 * is checked alongside ReadFirstLine for names in other cases and for missing paths.
 */
#include "text_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "exceptions.h"
#include "io_error_codes.h"
#include "temp_dir.h"

namespace {

// Every case rewrites the same file, so each check sees only its own bytes. Only CR and Ctrl-Z end
// the line; a lone LF stays in the text.
TEST(ReadFirstLine, LineEnds) {
    vcltest::TempDir dir;
    // This line is long enough to show that no line buffer cuts the first line short.
    const std::string longLine(200000, 'x');
    const struct {
        const char* what;
        std::string bytes;
        std::string line;
    } cases[] = {
        {"CR ends the line", "Zandri 1.0\rsecond", "Zandri 1.0"},
        {"CR LF is one line end", "Zandri 1.0\r\nsecond\r\n", "Zandri 1.0"},
        {"a lone LF stays", "one\ntwo\rthree", "one\ntwo"},
        {"LF only, no CR at all", "one\ntwo\n", "one\ntwo\n"},
        {"Ctrl-Z ends the text", std::string("title\x1A\rafter", 13), "title"},
        {"Ctrl-Z before any CR", std::string("ti\x1Atle", 6), "ti"},
        {"empty file", "", ""},
        {"CR first", "\rrest", ""},
        {"no line end", "  blanks kept  ", "  blanks kept  "},
        {"no length limit", longLine + "\rnext", longLine},
        {"bytes unconverted", "\xC4\x81\xFF\tx\r", "\xC4\x81\xFF\tx"},
    };
    for (const auto& c : cases) {
        dir.Write("file_id.diz", c.bytes);
        EXPECT_EQ(vcl::ReadFirstLine(dir / "file_id.diz"), c.line) << c.what;
    }
}

// Relative names resolve against the current directory, which this test changes for the rest of
// the run. An exact-case match wins over a case-blind one: once file_id.diz exists beside
// FILE_ID.DIZ, each name reads its own file.
TEST(ReadFirstLine, RelativeNameFoundCaseBlind) {
    vcltest::TempDir dir;
    dir.Write("FILE_ID.DIZ", "upper\r");
    std::filesystem::current_path(dir.Path());
    EXPECT_EQ(vcl::ReadFirstLine("file_id.diz"), "upper");
    EXPECT_TRUE(vcl::FileExists("File_Id.Diz"));
    // On a case-sensitive file system this makes a second file beside FILE_ID.DIZ, not a
    // replacement.
    dir.Write("file_id.diz", "exact\r");
    EXPECT_EQ(vcl::ReadFirstLine("file_id.diz"), "exact");
    EXPECT_EQ(vcl::ReadFirstLine("FILE_ID.DIZ"), "upper");
}

// The error carries both the kFileNotFound code and the text "File not found". FileExists is false
// for a missing path and also for a directory.
TEST(ReadFirstLine, MissingFileRaisesFileNotFound) {
    vcltest::TempDir dir;
    try {
        vcl::ReadFirstLine(dir / "file_id.diz");
        FAIL() << "nothing raised";
    } catch (const vcl::EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, vcl::kFileNotFound);
        EXPECT_EQ(e.Message, "File not found");
    }
    EXPECT_FALSE(vcl::FileExists(dir / "file_id.diz"));
    EXPECT_FALSE(vcl::FileExists(dir.Path()));
}

// Byte i holds i * 7 cut to 8 bits, so every value from 0 to 255, NUL included, occurs; for
// example, i = 37 gives 259, stored as 3.
TEST(ReadFileBytes, WholeFileAsStored) {
    vcltest::TempDir dir;
    std::string bytes(300000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    dir.Write("zandri.nfo", bytes);
    EXPECT_EQ(vcl::ReadFileBytes(dir / "zandri.nfo"), bytes);
    EXPECT_THROW(vcl::ReadFileBytes(dir / "missing.nfo"), vcl::EInOutError);
}

}  // namespace
