// Applying a batch (batch.h) to the window, on the thread that unpacks.
#pragma once

#include <cstddef>
#include <optional>

#include "batch.h"
#include "decoder.h"
#include "window_output.h"

namespace unrar::rar50 {

// Where a replay is in a batch.
struct ReplayCursor {
    std::size_t command = 0;
    std::size_t literal = 0;
};

// How a replay stopped.
struct Replayed {
    std::optional<Result> result;  // the entry is over, with this result
    bool elsewhere = false;        // at an Elsewhere record; the cursor is just past it
};

// Replays a batch from the cursor into the window, on the unpacking thread, up to its end, the
// entry's end or an Elsewhere record. overrun carries over from batch to batch.
Replayed replay(const Batch& batch, ReplayCursor& at, WindowSink& sink, bool& overrun);

}  // namespace unrar::rar50
