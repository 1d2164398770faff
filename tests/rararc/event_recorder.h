// Assigns every event of a TRAR to a handler that writes it to a log; given the scripted library's
// log, calls and events appear in one sequence.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "rararc.h"

struct EventRecorder {
    EventRecorder(rararc::TRAR& arc, std::vector<std::string>& log);
    // Assigns OnWrongPassword: it answers with these texts in turn, "" being Cancel.
    void AnswerWrongPassword(std::deque<std::string> answers);

    rararc::TRAR& rar;
    std::vector<std::string>& lines;
    std::deque<std::string> passwords;  // answers of OnReqPassword, in turn
    int volumeAnswer = 1;
    int dataAnswer = 1;

private:
    void Note(vcl::TObject* sender, std::string what);
};
