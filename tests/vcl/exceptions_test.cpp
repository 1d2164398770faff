/*
 * Checks EInOutError and the mapping from errno to its codes. Each named code keeps a fixed
 * number. Known codes have their own text, any other code reads "I/O error" and its number, and
 * what() gives the same text as Message. InOutCodeFromErrno folds several errno values onto one
 * code and passes the rest through. RaiseInOutError throws an EInOutError that can be caught as
 * its base Exception.
 */
#include "exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "io_error_codes.h"

namespace {

// The named codes keep the numbers of the toolkit's system: programs and users know them so.
TEST(InOutError, NumberAndTextOfEachCode) {
    const struct {
        int code, number;
        const char* text;
    } cases[] = {{vcl::kFileNotFound, 2, "File not found"},
                 {vcl::kInvalidFileName, 3, "Invalid filename"},
                 {vcl::kTooManyOpenFiles, 4, "Too many open files"},
                 {vcl::kFileAccessDenied, 5, "File access denied"},
                 {vcl::kInvalidDrive, 15, "I/O error 15"},
                 {vcl::kDriveNotReady, 21, "I/O error 21"},
                 {vcl::kReadBeyondEndOfFile, 100, "Read beyond end of file"},
                 {vcl::kDiskFull, 101, "Disk full"},
                 {vcl::kInvalidNumericInput, 106, "Invalid numeric input"},
                 {0, 0, "I/O error 0"},
                 {1, 1, "I/O error 1"},
                 {102, 102, "I/O error 102"}};
    for (const auto& c : cases) {
        // Checking the constant against a literal makes a renumbered constant fail.
        EXPECT_EQ(c.code, c.number) << c.text;
        const vcl::EInOutError e(c.code);
        // Codes without a text of their own, such as 15, 21, 0, 1 and 102, give "I/O error" and
        // the number.
        EXPECT_EQ(e.Message, c.text) << c.code;
        EXPECT_STREQ(e.what(), c.text);
        EXPECT_EQ(e.ErrorCode, c.code);
    }
}

TEST(InOutError, CodeOfEachErrno) {
    const struct {
        int err, code;
    } cases[] = {{ENOENT, vcl::kFileNotFound},
                 {ENOTDIR, vcl::kInvalidFileName},
                 {ENAMETOOLONG, vcl::kInvalidFileName},
                 {EINVAL, vcl::kInvalidFileName},
                 {EMFILE, vcl::kTooManyOpenFiles},
                 {ENFILE, vcl::kTooManyOpenFiles},
                 {EACCES, vcl::kFileAccessDenied},
                 {EPERM, vcl::kFileAccessDenied},
                 {EROFS, vcl::kFileAccessDenied},
                 {ENOSPC, vcl::kDiskFull},
                 {ENXIO, vcl::kDriveNotReady},
                 {ENOMEDIUM, vcl::kDriveNotReady},
                 {EIO, vcl::kDriveNotReady},
                 {EEXIST, EEXIST},
                 {EBUSY, EBUSY}};
    // EEXIST and EBUSY have no code of their own and come back unchanged.
    for (const auto& c : cases) EXPECT_EQ(vcl::InOutCodeFromErrno(c.err), c.code) << c.err;
}

TEST(InOutError, RaisedFromErrnoIsAnException) {
    try {
        vcl::RaiseInOutError(EACCES);
    } catch (const vcl::Exception& e) {
        EXPECT_EQ(e.Message, "File access denied");
        // A reference dynamic_cast throws if the object is not an EInOutError, which fails the
        // test.
        EXPECT_EQ(dynamic_cast<const vcl::EInOutError&>(e).ErrorCode, vcl::kFileAccessDenied);
        return;
    }
    // Reached only when the call returned without throwing.
    FAIL() << "nothing raised";
}

}  // namespace
