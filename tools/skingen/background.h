// The main window's background: textured stone, the group's banner, the title bar and the plates
// that the buttons and the directory controls sit on.
#pragma once

#include <QImage>

namespace skingen {

QImage Background();

}  // namespace skingen
