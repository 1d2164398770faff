// A large stored entry extracted into a file: the system copies its bytes from the volumes into
// the file on the side thread while this thread reads the same bytes once for the checksums and
// the caller's sink. The bytes then pass through this process once instead of twice (read and
// written back), and the copy and the checksums run side by side.
#pragma once

#include <cstdint>

#include "decoder.h"
#include "entry.h"
#include "entry_input.h"
#include "entry_output.h"

namespace unrar {

// Whether the entry goes this way: stored, unencrypted, of a known size worth a second thread,
// into a file, with a thread beside.
bool copiesStored(const Entry& entry, const EntryOutput& out);
// Extracts the entry as a stored decoder would, `in` being the input's plain packed bytes.
Result copyStored(EntryInput& input, PackedInput& in, EntryOutput& out, std::uint64_t size);

}  // namespace unrar
