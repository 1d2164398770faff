// The directory list's folder glyphs: 16 x 16 pictures in the 16 colours of the standard VGA
// palette, drawn pixel by pixel; the bottom-left pixel's colour marks the transparent parts.
#pragma once

#include <QImage>

namespace skingen {

// A folder of the path: open, its front flap tilted.
QImage OpenFolder();
// A folder below the list's directory: closed.
QImage ClosedFolder();

}  // namespace skingen
