#include "batch.h"

namespace unrar::rar50 {

std::uint64_t Recorder::packFilter(const FilterRecord& f) {
    std::uint64_t channels = f.channels == 0 ? 0 : f.channels - 1;
    return std::uint64_t{f.offset} | std::uint64_t{f.length} << 32 | std::uint64_t{static_cast<std::uint8_t>(f.type)} << 55 |
           channels << 57;
}

FilterRecord Recorder::unpackFilter(std::uint64_t v) {
    FilterRecord f;
    f.offset = static_cast<std::uint32_t>(v);
    f.length = static_cast<std::uint32_t>(v >> 32) & 0x7FFFFF;
    f.type = static_cast<FilterType>((v >> 55) & 3);
    f.channels = f.type == FilterType::Delta ? static_cast<std::uint32_t>((v >> 57) & 31) + 1 : 0;
    return f;
}

static_assert(kMaxFilterLength < (1u << 23));

Result Recorder::overrun() {
    overrunSent_ = true;
    return put(Special::Overrun, 0) ? Result::Ok : Result::Aborted;
}

void Recorder::end(Result r, bool inSymbol) {
    bool recorded = r == Result::Ok ? put(Special::End, 0)
                                    : put(Special::Fault, static_cast<std::uint64_t>(r) | (inSymbol ? kAfterSymbol : 0));
    if (recorded) publish();
}

bool Recorder::put(Special what, std::uint64_t value) {
    if (cmd_ == cmdEnd_ && !next()) return false;
    *cmd_++ = Command{run_, kSpecial | static_cast<std::uint32_t>(what), value};
    run_ = 0;
    return true;
}

void Recorder::publish() {
    if (!batch_) return;
    if (run_ != 0) {
        *cmd_++ = Command{run_, kSpecial | static_cast<std::uint32_t>(Special::Literals), 0};
        run_ = 0;
    }
    batch_->commandCount = static_cast<std::size_t>(cmd_ - batch_->commands.get());
    batch_->literalCount = static_cast<std::size_t>(lit_ - batch_->literals.get());
    exchange_.publish(batch_);
    batch_ = nullptr;
    cmd_ = cmdEnd_ = nullptr;
    lit_ = litEnd_ = nullptr;
}

bool Recorder::next() {
    publish();
    batch_ = exchange_.acquire();
    if (!batch_) return false;
    cmd_ = batch_->commands.get();
    cmdEnd_ = cmd_ + Batch::kCommands - 1;
    lit_ = batch_->literals.get();
    litEnd_ = lit_ + Batch::kLiterals;
    return true;
}

namespace {

// Matches this many commands ahead have their sources fetched while the current one is copied:
// in a large window most sources are far from the cache.
constexpr std::size_t kFetchAhead = 16;

std::optional<Result> replayInto(const Batch& batch, WindowSink& sink, bool& overrun) {
    const auto* lit = reinterpret_cast<const std::uint8_t*>(batch.literals.get());
    const Command* end = batch.commands.get() + batch.commandCount;
    const Command* ahead = batch.commands.get();
    std::uint64_t aheadPos = sink.pos();
    auto fetchNext = [&] {
        aheadPos += ahead->literals;
        if (ahead->length < kSpecial) {
            sink.prefetch(aheadPos, ahead->distance);
            aheadPos += ahead->length;
        }
        ++ahead;
    };
    while (ahead != end && ahead - batch.commands.get() < static_cast<std::ptrdiff_t>(kFetchAhead)) fetchNext();
    for (const Command* c = batch.commands.get(); c != end; ++c) {
        if (ahead != end) fetchNext();
        if (c->literals != 0) {
            if (Result r = sink.literals(lit, c->literals, overrun); r != Result::Ok) return r;
            lit += c->literals;
        }
        if (c->length < kSpecial) {
            if (Result r = sink.symbol(overrun); r != Result::Ok) return r;
            if (Result r = sink.match(c->length, c->distance); r != Result::Ok) return r;
            continue;
        }
        switch (static_cast<Special>(c->length & ~kSpecial)) {
            case Special::Literals:
                break;
            case Special::Nothing:
                if (Result r = sink.symbol(overrun); r != Result::Ok) return r;
                break;
            case Special::Filter:
                if (Result r = sink.symbol(overrun); r != Result::Ok) return r;
                if (Result r = sink.filter(Recorder::unpackFilter(c->distance)); r != Result::Ok) return r;
                break;
            case Special::Overrun:
                overrun = true;
                break;
            case Special::Fault:
                if (c->distance & kAfterSymbol) {
                    if (Result r = sink.symbol(overrun); r != Result::Ok) return r;
                }
                return static_cast<Result>(c->distance & 0xFF);
            case Special::End:
                return sink.finish();
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Result> replay(const Batch& batch, WindowSink& sink, bool& overrun) {
    // A copy the loop can keep in registers.
    WindowSink local = sink;
    std::optional<Result> r = replayInto(batch, local, overrun);
    sink = local;
    return r;
}

}  // namespace unrar::rar50
