// `rarx p`: the entries' data written to standard output as the library unpacks it.
#pragma once

#include <cstddef>

namespace rarx {

class DataOutput {
public:
    // The library's data callback; `self` is the DataOutput. Stops the entry when a write fails.
    static int take(void* self, const unsigned char* data, std::size_t size);
    // The system's error of the write that failed, 0 while none has.
    int error() const { return error_; }

private:
    int error_ = 0;
};

}  // namespace rarx
