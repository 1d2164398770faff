// Start-up work done on a second thread while the caller goes on: reading a library's
// configuration. The destructor waits for it.
#pragma once

#include <thread>

namespace vcl {

class WarmUp {
public:
    explicit WarmUp(void (*work)());
    ~WarmUp();
    WarmUp(const WarmUp&) = delete;
    WarmUp& operator=(const WarmUp&) = delete;

private:
    std::thread thread_;
};

// The system's font configuration: its files and the font caches. Fontconfig is thread-safe, and
// Qt's font database, built later, finds the configuration read.
void ReadFontConfiguration();

}  // namespace vcl
