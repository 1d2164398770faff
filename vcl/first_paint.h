// Work that a window does not need before it is on the screen, run once it has been painted.
#pragma once

#include <functional>

namespace vcl {

class TForm;

// Runs action once, through the dispatch point, in the round of the message loop after the form's
// window was first painted; a form not yet shown waits until it is.
void AfterFirstPaint(TForm& form, std::function<void()> action);

}  // namespace vcl
