// One run of rarx over an archive: opened from its set's first volume, the chosen entries listed,
// tested, extracted or printed, each failure reported; the exit status.
#pragma once

#include "options.h"

namespace rarx {

int runArchive(const Options& options);

}  // namespace rarx
