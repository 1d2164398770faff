#include "exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(InOutError, TextOfEachCode) {
    const struct {
        int code;
        const char* text;
    } cases[] = {{2, "File not found"},
                 {3, "Invalid filename"},
                 {4, "Too many open files"},
                 {5, "File access denied"},
                 {100, "Read beyond end of file"},
                 {101, "Disk full"},
                 {106, "Invalid numeric input"},
                 {21, "I/O error 21"},
                 {0, "I/O error 0"},
                 {1, "I/O error 1"},
                 {102, "I/O error 102"}};
    for (const auto& c : cases) {
        const vcl::EInOutError e(c.code);
        EXPECT_EQ(e.Message, c.text) << c.code;
        EXPECT_STREQ(e.what(), c.text);
        EXPECT_EQ(e.ErrorCode, c.code);
    }
}

TEST(InOutError, CodeOfEachErrno) {
    const struct {
        int err, code;
    } cases[] = {{ENOENT, 2}, {ENOTDIR, 3},    {ENAMETOOLONG, 3}, {EINVAL, 3},      {EMFILE, 4},
                 {ENFILE, 4}, {EACCES, 5},     {EPERM, 5},        {EROFS, 5},       {ENOSPC, 101},
                 {ENXIO, 21}, {ENOMEDIUM, 21}, {EIO, 21},         {EEXIST, EEXIST}, {EBUSY, EBUSY}};
    for (const auto& c : cases) EXPECT_EQ(vcl::InOutCodeFromErrno(c.err), c.code) << c.err;
}

TEST(InOutError, RaisedFromErrnoIsAnException) {
    try {
        vcl::RaiseInOutError(EACCES);
    } catch (const vcl::Exception& e) {
        EXPECT_EQ(e.Message, "File access denied");
        EXPECT_EQ(dynamic_cast<const vcl::EInOutError&>(e).ErrorCode, 5);
        return;
    }
    FAIL() << "nothing raised";
}

}  // namespace
