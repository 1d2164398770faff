// A presenter that records the requests and answers at once from a script, and a recorder of beeps.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "dialogs.h"

namespace vcltest {

class RecordingPresenter : public vcl::DialogPresenter {
public:
    RecordingPresenter() : previous_(vcl::SetDialogPresenter(this)) {}
    ~RecordingPresenter() override { vcl::SetDialogPresenter(previous_); }

    int Present(const vcl::DialogRequest& request) override {
        Requests.push_back(request);
        int answer = vcl::ModalResultOf(request.DefaultButton);
        if (!Answers.empty()) {
            answer = Answers.front();
            Answers.pop_front();
        }
        if (request.PasswordEntry && answer == vcl::mrOk && !Passwords.empty()) {
            *request.PasswordEntry = Passwords.front();
            Passwords.pop_front();
        }
        return answer;
    }

    std::vector<vcl::DialogRequest> Requests;
    std::deque<int> Answers;  // modal results to answer with, in order; then the default button's
    std::deque<std::string> Passwords;  // typed into the password boxes that OK closes, in order

private:
    vcl::DialogPresenter* previous_;
};

// Records every MessageBeep while it lives.
class BeepRecorder {
public:
    BeepRecorder() : previous_(vcl::SetMessageBeepHook([this](unsigned int type) { Beeps.push_back(type); })) {}
    ~BeepRecorder() { vcl::SetMessageBeepHook(previous_); }
    BeepRecorder(const BeepRecorder&) = delete;
    BeepRecorder& operator=(const BeepRecorder&) = delete;

    std::vector<unsigned int> Beeps;

private:
    vcl::BeepHook previous_;
};

}  // namespace vcltest
