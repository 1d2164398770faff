// Regroups pieces of unpacked data into blocks of at least `least` bytes (only the last block
// may be shorter) and at most `most`: a short piece waits to be topped up by the next ones, long
// pieces pass through without a copy.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace unrar {

class BlockGatherer {
public:
    explicit BlockGatherer(std::size_t least, std::size_t most = std::numeric_limits<std::size_t>::max())
        : least_(least), most_(most) {}

    // Hands the bytes on in blocks through deliver(const std::uint8_t*, std::size_t), which
    // answers false to refuse; false then.
    template <class Deliver>
    bool put(const std::uint8_t* data, std::size_t n, Deliver&& deliver) {
        while (n > 0) {
            if (pending_.empty() && n >= least_) {
                std::size_t take = std::min(n, most_);
                if (!deliver(data, take)) return false;
                data += take;
                n -= take;
                continue;
            }
            if (pending_.capacity() < least_) pending_.reserve(least_);
            std::size_t take = std::min(n, least_ - pending_.size());
            pending_.insert(pending_.end(), data, data + take);
            data += take;
            n -= take;
            if (pending_.size() == least_ && !flush(deliver)) return false;
        }
        return true;
    }

    // Hands on the short block still waiting, if any.
    template <class Deliver>
    bool flush(Deliver&& deliver) {
        if (pending_.empty()) return true;
        bool ok = deliver(pending_.data(), pending_.size());
        pending_.clear();
        return ok;
    }

    bool empty() const { return pending_.empty(); }
    void clear() { pending_.clear(); }

private:
    std::size_t least_;
    std::size_t most_;
    std::vector<std::uint8_t> pending_;
};

}  // namespace unrar
