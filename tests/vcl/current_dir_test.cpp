/*
 * Tests the drive-letter layer over the file system. This covers ChDir, SetCurrentDir and
 * GetCurrentDir with a remembered directory per drive, NativePath's mapping of drive paths to
 * native ones, CreateDir, and the default drive table. The Drives fixture maps three letters to
 * roots, creates directories inside a temporary directory and starts each test in its work folder.
 * Failures are read as EInOutError codes.
 */
#include "current_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "drives.h"
#include "exceptions.h"
#include "io_error_codes.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// C: is "/", D: a directory of the test, E: a drive whose root is missing, as an empty CD drive.
class Drives : public ::testing::Test {
protected:
    Drives() {
        fs::create_directories(dir / "d/sub");
        fs::create_directories(dir / "work/Mixed");
        // Letters are assigned in order: C to "/", D to dir/d, and E to dir/e, which is never
        // created.
        vcl::SetDriveRoots({"/", dir / "d", dir / "e"});
        vcl::ChDir(dir / "work");
    }

    // Returns the ErrorCode of the EInOutError that ChDir raises, or 0 when ChDir succeeds.
    int IoCodeOf(const std::string& target) {
        try {
            vcl::ChDir(target);
        } catch (const vcl::EInOutError& e) {
            return e.ErrorCode;
        }
        return 0;
    }

    vcltest::TempDir dir;
};

// Each drive keeps its own current directory, so after moving to d:sub and over to C:, "d:"
// returns to sub. A trailing backslash instead names the drive's root.
TEST_F(Drives, BareDriveGoesToItsRememberedDirectory) {
    EXPECT_EQ(vcl::GetCurrentDir(), dir / "work");
    vcl::ChDir("d:");
    EXPECT_EQ(vcl::GetCurrentDir(), dir / "d/");  // a drive's root keeps its separator
    vcl::ChDir("sub");
    EXPECT_EQ(vcl::GetCurrentDir(), dir / "d/sub");
    vcl::ChDir("C:");
    EXPECT_EQ(vcl::GetCurrentDir(), dir / "work");
    vcl::ChDir("d:");
    EXPECT_EQ(vcl::GetCurrentDir(), dir / "d/sub");
    vcl::ChDir("c:\\");
    EXPECT_EQ(vcl::GetCurrentDir(), "/");
}

// A missing root gives kDriveNotReady, an unmapped letter kInvalidDrive, and a missing path
// kFileNotFound at any depth; none of them moves the current directory. SetCurrentDir reports the
// same failure as false instead of throwing.
TEST_F(Drives, DriveThatCannotBeEnteredIsNotReady) {
    try {
        vcl::ChDir("e:");
        FAIL() << "nothing raised";
    } catch (const vcl::EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, vcl::kDriveNotReady);
        EXPECT_EQ(e.Message, "I/O error 21");
    }
    EXPECT_EQ(vcl::GetCurrentDir(), dir / "work");
    EXPECT_FALSE(vcl::SetCurrentDir("e:"));
    EXPECT_EQ(IoCodeOf("q:"), vcl::kInvalidDrive);
    EXPECT_EQ(IoCodeOf(dir / "gone"), vcl::kFileNotFound);
    EXPECT_EQ(IoCodeOf(dir / "work/Mixed/x/y"), vcl::kFileNotFound);
    EXPECT_EQ(vcl::GetCurrentDir(), dir / "work");
}

TEST_F(Drives, RelativeDirectoryFoundCaseBlind) {
    vcl::ChDir("MIXED");
    EXPECT_EQ(vcl::GetCurrentDir(), dir / "work/Mixed");
}

TEST_F(Drives, RelativeNameOutsideAsciiFoundCaseBlind) {
    fs::create_directories(dir / "work/\xC3\x84rger");  // Ärger
    vcl::ChDir("\xC3\xA4RGER");                          // äRGER
    EXPECT_EQ(vcl::GetCurrentDir(), dir / "work/\xC3\x84rger");
}

TEST_F(Drives, WindowsPathsBecomeNative) {
    const struct {
        std::string given, native;
    } cases[] = {
        {"c:\\tmp", "/tmp"},
        {"c:\\test.rar", "/test.rar"},
        {"C:\\!\\A.RAR", "/!/A.RAR"},
        {"c:\\", "/"},
        {"D:\\sub\\x.rar", dir / "d/sub/x.rar"},
        {"d:sub", dir / "d/sub"},
        {"c:x", dir / "work/x"},
        {"\\tmp", "/tmp"},
        {"a\\b", "a/b"},
        {"/already/native", "/already/native"},
        {"relative", "relative"},
    };
    // A letter with a backslash starts at that drive's root, and a letter alone starts at its
    // remembered directory, here the root for D and work for C. A leading backslash means the root
    // of the current drive, other backslashes become slashes, and relative names stay relative.
    for (const auto& c : cases) EXPECT_EQ(vcl::NativePath(c.given), c.native) << c.given;
}

// Relative names are made in the current directory. An existing name, a missing parent and an
// empty name each fail, while an absolute path works and leaves the current directory where it
// was.
TEST_F(Drives, CreateDirMakesOneLevelAndReportsFailure) {
    EXPECT_TRUE(vcl::CreateDir("Enter new dirname here..."));
    EXPECT_TRUE(fs::is_directory(dir / "work/Enter new dirname here..."));
    EXPECT_FALSE(vcl::CreateDir("Enter new dirname here..."));
    EXPECT_FALSE(vcl::CreateDir("two/levels"));
    EXPECT_FALSE(fs::exists(dir / "work/two"));
    EXPECT_FALSE(vcl::CreateDir(""));
    EXPECT_TRUE(vcl::CreateDir(dir / "elsewhere"));
    EXPECT_EQ(vcl::GetCurrentDir(), dir / "work");
}

TEST(DriveTable, DefaultHasRootAsC) {
    // ResetDrives restores the default table, whose first entry maps C to "/", so any absolute
    // path falls on C.
    vcl::ResetDrives();
    ASSERT_FALSE(vcl::Drives().empty());
    EXPECT_EQ(vcl::Drives()[0].Letter, 'C');
    EXPECT_EQ(vcl::Drives()[0].Root, "/");
    EXPECT_EQ(vcl::DriveOf("/usr/lib"), 'C');
}

}  // namespace
