// Makes TRAR known to window descriptions: its published properties and its ten events.
#pragma once

namespace rararc {

// Call once before reading a window description that holds a TRAR.
void RegisterTRAR();

}  // namespace rararc
