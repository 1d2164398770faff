// Start-up work done on a second thread while the caller goes on: reading a library's
// configuration, or opening a connection that is needed only later. The destructor waits for it.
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
// The session bus, which Qt's accessibility bridge opens (and waits for) when the first control
// of a window is shown. Needs the Qt application.
void OpenSessionBus();

}  // namespace vcl
