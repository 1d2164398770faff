/*
 * Checks OemText: control bytes become glyphs except tab, CR and LF, and the upper half follows
 * code page 437.
 */
#include <gtest/gtest.h>

#include "oem_text.h"

namespace {

TEST(OemText, ControlBytesShowTheirGlyphsButTabAndLineBreaks) {
    EXPECT_EQ(vcl::OemText("\x01\x0E\x1F\x7F"), "\u263A\u266B\u25BC\u2302");
    EXPECT_EQ(vcl::OemText("a\tb\r\nc"), "a\tb\r\nc");
}

TEST(OemText, UpperHalfIsCodePage437) {
    EXPECT_EQ(vcl::OemText("\x80\x9B\xB0\xDB\xE1\xFF"), "\u00C7\u00A2\u2591\u2588\u00DF\u00A0");
}

}  // namespace
