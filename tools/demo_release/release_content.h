// What the demo release holds: the archive's entries and the two text files beside it.
#pragma once

#include <string>
#include <vector>

#include "rar_writer.h"

namespace demo {

// The files and folders of the demo archive, folders before what they hold.
std::vector<rartest::EntryLayout> archiveEntries();

// The description file: its first line is the title the installer shows.
std::string fileIdDiz();

}  // namespace demo
