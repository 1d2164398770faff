// Makes TRAR known to window descriptions: its published properties and its ten events.
#pragma once

namespace rararc {

// Registers TRAR with the platform's class registry. Call it before reading a window description
// that holds one; calling it again changes nothing.
void RegisterClasses();

}  // namespace rararc
