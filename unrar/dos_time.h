// MS-DOS date-times (local time, 2-second steps), Unix times and Windows FILETIMEs.
#pragma once

#include <cstdint>

#include "entry.h"

namespace unrar {

EntryTime dosTimeToEntryTime(std::uint32_t dos);
std::uint32_t entryTimeToDosTime(const EntryTime& t);
EntryTime fileTimeToEntryTime(std::uint64_t fileTime);

}  // namespace unrar
