// Writing a reader's symbols into batches (batch.h), on the thread that reads them.
#pragma once

#include <cstdint>

#include "batch.h"
#include "bitreader.h"
#include "block.h"
#include "decoder.h"
#include "symbols.h"

namespace unrar::rar50 {

// Writes a reader's symbols into batches. Each record is written first and the batch handed over
// once full, so a recording that stops for want of a batch has lost nothing and can go on later.
class Recorder {
public:
    explicit Recorder(BatchExchange& exchange) : exchange_(exchange) { park(); }

    // Takes a batch to go on with; false when there is none.
    bool resume();

    // Only once the input has ended can the reader run past it.
    Result symbol(const BitReader& br) {
        if (inputEnded_ && !overrunSent_ && br.overrun()) return put(Special::Overrun, 0, overrunSent_);
        return Result::Ok;
    }
    Result literal(std::uint8_t b) {
        *lit_++ = Literal{b};
        ++run_;
        return lit_ == litEnd_ ? next() : Result::Ok;
    }
    Result match(std::uint32_t length, std::uint64_t distance) {
        *cmd_++ = Command{run_, length, distance};
        run_ = 0;
        return cmd_ == cmdEnd_ ? next() : Result::Ok;
    }
    Result repeat(int k, std::uint32_t length) { return match(length, kRepeat | static_cast<std::uint64_t>(k)); }
    Result repeatLast(const BitReader& br) { return put(Special::RepeatLast, br.overrun() ? 1 : 0); }
    Result filter(const FilterRecord& f) { return put(Special::Filter, packFilter(f)); }
    // The symbols of block number `block` are read elsewhere.
    Result elsewhere(std::uint64_t block) { return put(Special::Elsewhere, block); }

    // The packed input has no more bytes.
    void inputEnded() { inputEnded_ = true; }
    // Records that the reading stopped with r (not Ok), inside a symbol or not.
    Result fault(Result r, bool inSymbol) {
        return put(Special::Fault, static_cast<std::uint64_t>(r) | (inSymbol ? kAfterSymbol : 0));
    }
    Result endOfEntry() { return put(Special::End, 0); }
    // Hands over what was recorded so far.
    void publish();

private:
    Result put(Special what, std::uint64_t value) {
        *cmd_++ = Command{run_, kSpecial | static_cast<std::uint32_t>(what), value};
        run_ = 0;
        return cmd_ == cmdEnd_ ? next() : Result::Ok;
    }
    Result put(Special what, std::uint64_t value, bool& sent) {
        sent = true;
        return put(what, value);
    }
    // Hands the full batch over and takes an empty one; Aborted when there is none.
    Result next();
    // Without a batch, records go to a spare place that sends every one of them to next().
    void park();

    BatchExchange& exchange_;
    Batch* batch_ = nullptr;
    Command* cmd_ = nullptr;
    Command* cmdEnd_ = nullptr;  // one short of the batch's end: room for the closing Literals
    Literal* lit_ = nullptr;
    Literal* litEnd_ = nullptr;
    std::uint32_t run_ = 0;  // literals since the last command
    bool inputEnded_ = false;
    bool overrunSent_ = false;
    Command spareCommand_[1];
    Literal spareLiteral_[1];
};

// The sink a reader fills with a recorder.
class RecordingSink {
public:
    // announce: asked as each block's symbols begin whether to read them here (blocks read
    // elsewhere are skipped); null: read them all.
    using Announce = bool (*)(void* context, Recorder& recorder, const BlockHeader& header);

    explicit RecordingSink(Recorder& r, Announce announce = nullptr, void* context = nullptr)
        : r_(&r), announce_(announce), context_(context) {}
    Result symbol(const BitReader& br) { return r_->symbol(br); }
    Result literal(std::uint8_t b) { return r_->literal(b); }
    Result match(std::uint32_t length, std::uint64_t distance) { return r_->match(length, distance); }
    Result repeat(int k, std::uint32_t length) { return r_->repeat(k, length); }
    Result repeatLast(const BitReader& br) { return r_->repeatLast(br); }
    Result filter(const FilterRecord& f) { return r_->filter(f); }
    bool readsHere(const BlockHeader& header) { return !announce_ || announce_(context_, *r_, header); }

private:
    Recorder* r_;
    Announce announce_;
    void* context_;
};

}  // namespace unrar::rar50
