// A scripted stand-in for the RAR library's C API: each RAROpenArchive takes the next scripted
// archive; every call, callback answer and misuse is written to one log that the tests also write
// their events to.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace fake {

// A callback the library makes from inside a call: a volume change (name, mode) or a data block.
struct Callback {
    enum Kind { Volume, Data } kind;
    std::string volume{};
    int mode = 0;
    int size = 0;
};

inline Callback VolumeCall(std::string name, int mode) { return {Callback::Volume, std::move(name), mode, 0}; }
inline Callback DataBlock(int size) { return {Callback::Data, {}, 0, size}; }

struct Header {
    int code = 0;
    std::string name{};
    unsigned flags = 0;
    std::string comment{};  // not empty: the entry has a comment
    unsigned unpSize = 0;
    unsigned unpSizeHigh = 0;
    std::vector<Callback> callbacks{};
    int check = 0;  // RARCheckPassword's answer for the entry
};

struct Process {
    int code = 0;
    std::vector<Callback> callbacks{};
    // RARLastFailureScope after it; -1: what the real library says for the code (an entry's bad
    // data, wrong password, unknown packing or name it cannot make spoil only the entry, a write
    // error is the target's, every other code the archive's).
    int scope = -1;
};

// RAROpenFirstVolume: its callbacks, then its code; with code 0 the open record describes the
// first volume anew.
struct FirstVolume {
    int code = 0;
    std::string comment{};
    unsigned flags = 0;
    std::vector<Callback> callbacks{};
};

struct Archive {
    unsigned openResult = 0;
    bool givesHandle = true;
    std::string comment{};  // not empty: the archive has a comment
    unsigned flags = 0;     // the open record's Flags
    FirstVolume firstVolume{};
    int check = 0;  // RARCheckPassword's answer before the first header (encrypted headers)
    std::deque<Header> headers{};      // then ERAR_END_ARCHIVE
    std::deque<Process> processes{};   // then code 0
};

void Reset(std::deque<Archive> archives);
// Calls, callback answers and events in order.
std::vector<std::string>& Log();
// Handles given out and not closed.
int OpenHandles();
// Where the last volume name handed to the change-volume callback lies.
const char* LastVolumeName();

}  // namespace fake
