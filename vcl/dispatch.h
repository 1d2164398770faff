// The one point through which every event handler runs: an exception leaving a handler ends that
// handler only and is shown in the application's standard error box.
#pragma once

#include <functional>

namespace vcl {

// Runs an event handler; an exception leaving it is shown in the standard error box and goes no further.
void Dispatch(const std::function<void()>& handler);

}  // namespace vcl
