// How window descriptions name the button: class TccGraphicButton with its published properties
// and events.
#pragma once

namespace gbutton {

// Registers TccGraphicButton with the platform's class registry. Call it before reading a window
// description that holds a button; calling it again changes nothing.
void RegisterClasses();

}  // namespace gbutton
