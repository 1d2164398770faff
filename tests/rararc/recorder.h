// Assigns every event of a TRAR to a handler that writes it to the fake library's log, so calls
// and events appear in one sequence.
#pragma once

#include <deque>
#include <string>

#include "fake_unrar.h"
#include "rararc.h"

struct Recorder {
    explicit Recorder(rararc::TRAR& arc);

    rararc::TRAR& rar;
    std::deque<std::string> passwords;  // answers of OnReqPassword, in turn
    int volumeAnswer = 1;
    int dataAnswer = 1;

private:
    void Note(vcl::TObject* sender, std::string what);
};
