// The one application object of the test program, and a presenter that records requests and answers
// at once from a script.
#pragma once

#include <deque>
#include <vector>

#include <QApplication>

#include "application.h"
#include "dialogs.h"

namespace vcltest {

// One Qt application for the whole test program, so each test can make its own TApplication.
inline void EnsureQt() {
    static int argc = 1;
    static char name[] = "vcl_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own globals are gone by the time static objects die.
    static QApplication* qt = new QApplication(argc, argv);
    (void)qt;
}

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
