// A password held only as long as its owner, and wiped when replaced or destroyed.
#pragma once

#include <string>
#include <string_view>

#include "os.h"

namespace unrar::crypt {

// Clears secret bytes with a write the compiler may not leave out.
inline void wipeSecret(void* data, std::size_t size) { os::wipe(data, size); }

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
        if (!text_.empty()) wipeSecret(text_.data(), text_.size());
        text_.clear();
    }
    std::string text_;
};

}  // namespace unrar::crypt
