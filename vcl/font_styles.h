// The styles a font may carry: bold, italic, underline, strike-out, as a set of flags.
#pragma once

namespace vcl {

using TFontStyles = unsigned;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

}  // namespace vcl
