// Entry names and link targets judged before anything is made on disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "status.h"

namespace unrar {

// The components of an entry name below the target directory: both separators split, a drive
// letter and leading separators dropped, "." and empty components left out. Fault::Create, saying
// why, when a component is ".." or holds a zero byte, or nothing remains.
Status safeComponents(std::string_view name, std::vector<std::string>& out);

// Whether a symbolic link that sits linkDepth directories below the target directory and points
// at `target` stays inside it: relative, and its ".." components only at the start and no more
// of them than linkDepth. Since every link is made in a real directory of known depth, links
// that pass through other links stay inside as well.
bool linkStaysInside(std::size_t linkDepth, std::string_view target);

}  // namespace unrar
