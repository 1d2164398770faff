// The frames every skinned button shows: 1 highlighted under the pointer, 2 normal, 3 pressed
// (latched by a click until a move over the window's background resets it).
#pragma once

#include "dialogs.h"
#include "gbutton.h"

namespace frames {

constexpr int Highlighted = 1;
constexpr int Normal = 2;
constexpr int Pressed = 3;

// Lights the button up unless it shows its pressed frame.
inline void Highlight(gbutton::TccGraphicButton* button) {
    if (button->CurrentButton() != Pressed) button->SetCurrentButton(Highlighted);
}

// A click's beep, then the pressed frame.
inline void Press(gbutton::TccGraphicButton* button) {
    vcl::MessageBeep(0xFFFFFFFF);
    button->SetCurrentButton(Pressed);
}

}  // namespace frames
