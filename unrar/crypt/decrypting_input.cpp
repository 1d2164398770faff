#include "decrypting_input.h"

#include <algorithm>
#include <cstring>

namespace unrar::crypt {

std::size_t BlockInput::read(std::uint8_t* dst, std::size_t n) {
    std::size_t given = 0;
    while (given < n) {
        if (pos_ == end_) {
            if (done_) break;
            std::size_t got = raw_.read(buf_.data(), buf_.size());
            if (got < buf_.size()) done_ = true;
            // A trailing piece shorter than a block cannot be decrypted; the decoder then meets
            // the end of its data and reports the entry as damaged.
            end_ = got & ~std::size_t{15};
            pos_ = 0;
            cipher_->decrypt(buf_.data(), end_);
            if (end_ == 0) break;
        }
        std::size_t take = std::min(n - given, end_ - pos_);
        std::memcpy(dst + given, buf_.data() + pos_, take);
        pos_ += take;
        given += take;
    }
    return given;
}

std::uint64_t BlockInput::readableAhead() const {
    if (done_) return UINT64_MAX;
    std::uint64_t raw = raw_.readableAhead();
    if (raw == UINT64_MAX) return raw;
    // The raw input is read a buffer at a time.
    return (end_ - pos_) + raw / buf_.size() * buf_.size();
}

std::size_t Rar15Input::read(std::uint8_t* dst, std::size_t n) {
    std::size_t got = raw_.read(dst, n);
    cipher_.apply(dst, got);
    return got;
}

}  // namespace unrar::crypt
