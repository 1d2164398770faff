// The late-1990s look of the standard controls and dialogs: Qt's built-in "Windows" style, the
// colours of the standard desktop scheme, and the period faces as the default font.
#pragma once

namespace vcl {

// Applies the look to the whole application; the font files are read on the first call only.
void UseClassicLook();

}  // namespace vcl
