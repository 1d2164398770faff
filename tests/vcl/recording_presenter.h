// A presenter that records the requests and answers at once from a script.
#pragma once

#include <deque>
#include <vector>

#include "dialogs.h"

namespace vcltest {

class RecordingPresenter : public vcl::DialogPresenter {
public:
    RecordingPresenter() : previous_(vcl::SetDialogPresenter(this)) {}
    ~RecordingPresenter() override { vcl::SetDialogPresenter(previous_); }

    int Present(const vcl::DialogRequest& request) override {
        Requests.push_back(request);
        if (Answers.empty()) return vcl::ModalResultOf(request.DefaultButton);
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    std::vector<vcl::DialogRequest> Requests;
    std::deque<int> Answers;  // modal results to answer with, in order; then the default button's

private:
    vcl::DialogPresenter* previous_;
};

}  // namespace vcltest
