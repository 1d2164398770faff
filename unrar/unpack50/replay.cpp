#include "replay.h"

#include <cstring>

namespace unrar::rar50 {

namespace {

// Matches this many commands ahead have their sources fetched while the current one is copied:
// most sources lie beyond the nearest caches, and the loop has little else to wait on.
constexpr std::ptrdiff_t kFetchAhead = 16;

// 4 to 16 bytes as four moves of 4 that may overlap, all read before any is written.
[[gnu::always_inline]] inline void copy4to16(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
    const std::size_t mid = (n >> 3) << 2;
    std::uint32_t a, b, c, d;
    std::memcpy(&a, src, 4);
    std::memcpy(&b, src + n - 4, 4);
    std::memcpy(&c, src + mid, 4);
    std::memcpy(&d, src + n - 4 - mid, 4);
    std::memcpy(dst, &a, 4);
    std::memcpy(dst + n - 4, &b, 4);
    std::memcpy(dst + mid, &c, 4);
    std::memcpy(dst + n - 4 - mid, &d, 4);
}

// 1 to 3 bytes.
[[gnu::always_inline]] inline void copy1to3(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
    std::uint8_t a = src[0], b = src[n >> 1], c = src[n - 1];
    dst[0] = a;
    dst[n >> 1] = b;
    dst[n - 1] = c;
}

// Applies the plain commands from c on while the window needs no closer look: up to 16 literals,
// then a match or repeat of 2 to 16 bytes that does not overlap its source, which lies in the
// ring's current round. Returns the first command not applied. Most commands are such, and a
// loop without calls or size classes keeps its state in registers and mispredicts little.
const Command* plainRun(const Command* c, const Command* end, const std::uint8_t*& litRef, WindowSink::Run& r) {
    // All in locals: stores into the window could alias anything reached through a reference.
    const std::uint8_t* lit = litRef;
    std::uint8_t* const win = r.win;
    const std::size_t mask = r.mask;
    const std::uint64_t stop = r.stop, floor = r.floor;
    std::uint64_t pos = r.pos;
    std::uint64_t r0 = r.recent[0], r1 = r.recent[1], r2 = r.recent[2], r3 = r.recent[3];
    std::uint32_t lastLength = r.lastLength;
    // Sources kFetchAhead commands on are fetched while this one is copied. Past a command that
    // ends the run the addresses mean nothing, but stay inside the ring.
    const Command* ahead = c;
    std::uint64_t aheadPos = pos;
    auto fetchNext = [&] {
        aheadPos += ahead->literals;
        __builtin_prefetch(win + (static_cast<std::size_t>(aheadPos - ahead->distance) & mask));
        aheadPos += ahead->length;
        ++ahead;
    };
    while (ahead != end && ahead - c < kFetchAhead) fetchNext();
    for (; c != end && pos < stop; ++c) {
        if (ahead != end) fetchNext();
        const std::uint32_t n = c->literals, length = c->length;
        const std::uint64_t code = c->distance;
        // A new distance goes in front of the recent ones as a repeat of the last would.
        const bool repeat = (code & kRepeat) != 0;
        const std::uint64_t k = repeat ? code & 3 : 3;
        const std::uint64_t distance = !repeat ? code : k == 0 ? r0 : k == 1 ? r1 : k == 2 ? r2 : r3;
        const std::uint64_t at = pos + n;
        if (n > 16 || length - 2 > 14 || length > distance || distance - 1 >= at - floor) break;
        if (n != 0) {
            std::uint8_t* dst = win + (static_cast<std::size_t>(pos) & mask);
            if (n >= 4) {
                copy4to16(dst, lit, n);
            } else {
                copy1to3(dst, lit, n);
            }
            lit += n;
        }
        const std::size_t d = static_cast<std::size_t>(at) & mask;
        if (length >= 4) {
            copy4to16(win + d, win + d - distance, length);
        } else {
            copy1to3(win + d, win + d - distance, length);
        }
        r3 = k >= 3 ? r2 : r3;
        r2 = k >= 2 ? r1 : r2;
        r1 = k >= 1 ? r0 : r1;
        r0 = distance;
        lastLength = length;
        pos = at + length;
    }
    r.pos = pos;
    r.recent = {r0, r1, r2, r3};
    r.lastLength = lastLength;
    litRef = lit;
    return c;
}

Replayed replayInto(const Batch& batch, ReplayCursor& at, WindowSink& sink, bool& overrun) {
    const auto* lit = reinterpret_cast<const std::uint8_t*>(batch.literals.get()) + at.literal;
    const Command* const first = batch.commands.get() + at.command;
    const Command* const end = batch.commands.get() + batch.commandCount;
    auto stop = [&](const Command* c, Replayed r) {
        at.command = static_cast<std::size_t>(c - batch.commands.get());
        at.literal = static_cast<std::size_t>(lit - reinterpret_cast<const std::uint8_t*>(batch.literals.get()));
        return r;
    };
    for (const Command* c = first; c != end; ++c) {
        if (c->literals <= 16 && c->length - 2 <= 14) {
            WindowSink::Run run = sink.run();
            c = plainRun(c, end, lit, run);
            sink.take(run);
            if (c == end) break;
        }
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
