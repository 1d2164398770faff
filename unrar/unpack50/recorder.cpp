/*
 * Moves the recorder between batches from the exchange: resume takes one and points the cursors
 * into it, and publish hands it over. Without a batch, park points the cursors at one-slot spares,
 * so the next record calls next() again.
 */
#include "recorder.h"

namespace unrar::rar50 {

bool Recorder::resume() {
    if (batch_) return true;
    batch_ = exchange_.acquire();
    if (!batch_) {
        park();
        return false;
    }
    cmd_ = batch_->commands.get();
    // One command slot is held back so publish always has room for the closing Literals command.
    cmdEnd_ = cmd_ + Batch::kCommands - 1;
    lit_ = batch_->literals.get();
    litEnd_ = lit_ + Batch::kLiterals;
    return true;
}

void Recorder::publish() {
    if (!batch_) return;
    // Literals after the last command get a Literals record of their own, so replay still copies
    // them.
    if (run_ != 0) {
        *cmd_++ = Command{run_, kSpecial | static_cast<std::uint32_t>(Special::Literals), 0};
        run_ = 0;
    }
    batch_->commandCount = static_cast<std::size_t>(cmd_ - batch_->commands.get());
    batch_->literalCount = static_cast<std::size_t>(lit_ - batch_->literals.get());
    exchange_.publish(batch_);
    batch_ = nullptr;
    park();
}

void Recorder::park() {
    cmd_ = spareCommand_;
    cmdEnd_ = cmd_ + 1;
    lit_ = spareLiteral_;
    litEnd_ = lit_ + 1;
}

Result Recorder::next() {
    publish();
    return resume() ? Result::Ok : Result::Aborted;
}

}  // namespace unrar::rar50
