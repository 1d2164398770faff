#include "replay.h"

namespace unrar::rar50 {

namespace {

// Matches this many commands ahead have their sources fetched while the current one is copied:
// in a large window most sources are far from the cache.
constexpr std::size_t kFetchAhead = 16;

Replayed replayInto(const Batch& batch, ReplayCursor& at, WindowSink& sink, bool& overrun) {
    const auto* lit = reinterpret_cast<const std::uint8_t*>(batch.literals.get()) + at.literal;
    const Command* const first = batch.commands.get() + at.command;
    const Command* const end = batch.commands.get() + batch.commandCount;
    const Command* ahead = first;
    std::uint64_t aheadPos = sink.pos();
    auto fetchNext = [&] {
        aheadPos += ahead->literals;
        if (ahead->length < kSpecial) {
            // A repeat's distance is known only when its turn comes.
            if (!(ahead->distance & kRepeat)) sink.prefetch(aheadPos, ahead->distance);
            aheadPos += ahead->length;
        } else if (ahead->length == (kSpecial | static_cast<std::uint32_t>(Special::Elsewhere))) {
            ahead = end;  // positions after it are not known here
            return;
        }
        ++ahead;
    };
    while (ahead != end && ahead - first < static_cast<std::ptrdiff_t>(kFetchAhead)) fetchNext();
    auto stop = [&](const Command* c, Replayed r) {
        at.command = static_cast<std::size_t>(c - batch.commands.get());
        at.literal = static_cast<std::size_t>(lit - reinterpret_cast<const std::uint8_t*>(batch.literals.get()));
        return r;
    };
    for (const Command* c = first; c != end; ++c) {
        if (ahead != end) fetchNext();
        if (c->literals != 0) {
            if (Result r = sink.literals(lit, c->literals, overrun); r != Result::Ok) return stop(c, {r});
            lit += c->literals;
        }
        if (c->length < kSpecial) {
            if (Result r = sink.symbol(overrun); r != Result::Ok) return stop(c, {r});
            Result r = c->distance & kRepeat ? sink.repeat(static_cast<int>(c->distance & 3), c->length)
                                             : sink.match(c->length, c->distance);
            if (r != Result::Ok) return stop(c, {r});
            continue;
        }
        switch (static_cast<Special>(c->length & ~kSpecial)) {
            case Special::Literals:
                break;
            case Special::RepeatLast:
                if (Result r = sink.symbol(overrun); r != Result::Ok) return stop(c, {r});
                if (Result r = sink.repeatLast(c->distance != 0); r != Result::Ok) return stop(c, {r});
                break;
            case Special::Filter:
                if (Result r = sink.symbol(overrun); r != Result::Ok) return stop(c, {r});
                if (Result r = sink.filter(unpackFilter(c->distance)); r != Result::Ok) return stop(c, {r});
                break;
            case Special::Overrun:
                overrun = true;
                break;
            case Special::Fault:
                if (c->distance & kAfterSymbol) {
                    if (Result r = sink.symbol(overrun); r != Result::Ok) return stop(c, {r});
                }
                return stop(c, {static_cast<Result>(c->distance & 0xFF)});
            case Special::End:
                return stop(c, {sink.finish()});
            case Special::Elsewhere:
                return stop(c + 1, {std::nullopt, true});
        }
    }
    return stop(end, {});
}

}  // namespace

Replayed replay(const Batch& batch, ReplayCursor& at, WindowSink& sink, bool& overrun) {
    // A copy the loop can keep in registers.
    WindowSink local = sink;
    Replayed r = replayInto(batch, at, local, overrun);
    sink = local;
    return r;
}

}  // namespace unrar::rar50
