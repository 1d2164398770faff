/*
 * Builder writes each symbol through the StreamWriter `w` and plays it out itself, so the expected
 * bytes come with the stream: `window` holds what a match can copy from, the stored bytes before
 * any filter, while `output` holds what decoding must yield. match, repeat and repeatLast keep
 * `old` as the last four distances, newest first, and `lastLength` as the length a repeatLast
 * reuses. randomStream draws these operations at random, and continuation carries this state over
 * into the next entry of a solid stream.
 */
#include "rar5_stream_builder.h"

#include <algorithm>
#include <optional>

namespace rar5test {

// Each literal goes to the writer and to both window and output, so the two stay equal until a
// filtered run.
void Builder::lit(std::uint8_t b) {
    w.literal(b);
    window.push_back(b);
    output.push_back(b);
}

void Builder::lits(const std::string& s) {
    for (char c : s) lit(static_cast<std::uint8_t>(c));
}

// Bytes are read one at a time after the previous push_back, so a copy longer than its distance
// repeats its period; distance must lie in 1..window.size().
void Builder::copy(std::uint32_t length, std::uint64_t distance) {
    for (std::uint32_t i = 0; i < length; ++i) {
        std::uint8_t b = window[window.size() - distance];
        window.push_back(b);
        output.push_back(b);
    }
}

// The new distance goes to the front of the history and old[3] drops off.
void Builder::match(std::uint32_t length, std::uint64_t distance) {
    w.match(length, distance);
    old[3] = old[2];
    old[2] = old[1];
    old[1] = old[0];
    old[0] = distance;
    lastLength = length;
    copy(length, distance);
}

// The chosen slot moves to the front and the slots before it shift back one, e.g. index 2 on
// {a,b,c,d} gives {c,a,b,d}.
void Builder::repeat(int index, std::uint32_t length) {
    w.repeat(index, length);
    std::uint64_t d = old[index];
    for (int k = index; k > 0; --k) old[k] = old[k - 1];
    old[0] = d;
    lastLength = length;
    copy(length, d);
}

// Reuses old[0] and lastLength as they stand and leaves the history alone.
void Builder::repeatLast() {
    w.repeatLast();
    copy(lastLength, old[0]);
}

// The filter covers the next stored.size() bytes, sent as literals; the window gets them as stored
// and the output gets the original.
void Builder::filtered(int type, const Bytes& stored, const Bytes& original, int channels) {
    w.filter(0, static_cast<std::uint32_t>(stored.size()), type, channels);
    for (std::uint8_t b : stored) w.literal(b);
    window.insert(window.end(), stored.begin(), stored.end());
    output.insert(output.end(), original.begin(), original.end());
}

// Each channel's bytes are stored together, channel after channel, each as the previous byte of
// its channel minus this one, starting from 0; e.g. one channel, {5,7} gives {251,254}.
Bytes deltaEncode(const Bytes& original, int channels) {
    Bytes stored;
    for (int ch = 0; ch < channels; ++ch) {
        std::uint8_t prev = 0;
        for (std::size_t at = static_cast<std::size_t>(ch); at < original.size(); at += static_cast<std::size_t>(channels)) {
            stored.push_back(static_cast<std::uint8_t>(prev - original[at]));
            prev = original[at];
        }
    }
    return stored;
}

// Appends random literals, matches, repeats and delta-filtered runs until the stream holds
// `until` bytes, with distances up to `dict`; starts a new block (new tables or the same) now and
// then. The caller begins the first block and ends the last.
void randomStream(Builder& b, std::mt19937& rng, std::size_t until, std::uint64_t dict,
                  const std::function<int()>& blockOps) {
    // blockEnd adds up the counts blockOps gives, so a block ends after each further batch of
    // operations.
    int ops = 0;
    int blockEnd = blockOps();
    while (b.window.size() < until) {
        if (++ops == blockEnd) {
            blockEnd += blockOps();
            b.w.endBlock({});
            // Half the new blocks bring full tables, the others bring none and keep the tables in
            // use.
            b.w.beginBlock(rng() % 2 ? std::optional<Tables>(Tables::full()) : std::nullopt);
        }
        std::uint64_t have = b.window.size();
        unsigned r = rng() % 100;
        auto length = [&] { return rng() % 8 == 0 ? 2 + rng() % 4095 : 2 + rng() % 40; };
        // The first 16 bytes are always literals, so later matches have bytes to reach back to.
        if (r < 35 || have < 16) {
            b.lit(static_cast<std::uint8_t>('a' + rng() % 6));
        } else if (r < 75) {
            std::uint64_t limit = std::min(have, dict);
            std::uint64_t near = std::min<std::uint64_t>(limit, 64);
            // Half the distances fall within the nearest `near` bytes and half within `near` of
            // the farthest reachable one; e.g. with 1000 bytes held and a 1 MiB dict, far
            // distances run from 937 to 1000.
            std::uint64_t dist = rng() % 2 ? 1 + rng() % near : limit - rng() % near;
            std::uint32_t len = static_cast<std::uint32_t>(length());
            if (len < 5) len = 5;  // room for the long-distance bonus
            b.match(len, dist);
        } else if (r < 92) {
            int i = static_cast<int>(rng() % 4);
            // A slot still at 0 has never held a distance, so that draw adds nothing.
            if (b.old[i] != 0) b.repeat(i, static_cast<std::uint32_t>(length()));
        } else if (r < 95) {
            // lastLength stays 0 until the first match or repeat.
            if (b.lastLength != 0) b.repeatLast();
        } else if (r < 96) {
            // One draw in a hundred adds a delta-filtered run of 1 to 6000 random bytes over 1 to
            // 4 channels.
            Bytes original(1 + rng() % 6000);
            for (auto& x : original) x = static_cast<std::uint8_t>(rng());
            int channels = 1 + static_cast<int>(rng() % 4);
            b.filtered(Delta, deltaEncode(original, channels), original, channels);
        } else {
            b.lit(static_cast<std::uint8_t>(rng()));
        }
    }
}

// The next entry of a solid stream: same window, distances and tables, empty output.
Builder continuation(const Builder& prev) {
    // The output starts empty, so it holds only this entry's bytes while matches may still reach
    // into the earlier window.
    Builder next;
    next.window = prev.window;
    std::copy(std::begin(prev.old), std::end(prev.old), next.old);
    next.lastLength = prev.lastLength;
    // The writer is told the full tables are already in use, so the entry may start with a block
    // that brings none.
    next.w.useTables(Tables::full());
    return next;
}

}  // namespace rar5test
