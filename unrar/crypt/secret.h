// A password held only as long as its owner, and wiped when replaced or destroyed.
#pragma once

#include <openssl/crypto.h>

#include <string>
#include <string_view>

namespace unrar::crypt {

class Secret {
public:
    Secret() = default;
    ~Secret() { wipe(); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;

    void assign(std::string_view text) {
        wipe();
        text_.reserve(text.size());
        text_.assign(text);
    }
    std::string_view view() const { return text_; }
    bool empty() const { return text_.empty(); }

private:
    void wipe() {
        if (!text_.empty()) OPENSSL_cleanse(text_.data(), text_.size());
        text_.clear();
    }
    std::string text_;
};

}  // namespace unrar::crypt
