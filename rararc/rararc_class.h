// How window descriptions name the archive component: class TRAR with its published properties
// and events.
#pragma once

namespace rararc {

// Registers TRAR with the platform's class registry; calling it again changes nothing.
void RegisterClasses();

}  // namespace rararc
