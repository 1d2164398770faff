// The three windows built as at start-up, in a fresh start directory, with dialogs recorded and
// beeps counted.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs.h"
#include "gbutton.h"
#include "gbutton_class.h"
#include "image.h"
#include "memo.h"
#include "rararc_class.h"
#include "recording_presenter.h"
#include "temp_dir.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"

namespace installertest {

struct Windows {
    // info: the info file's name and bytes, or nothing for a start directory without one.
    explicit Windows(std::optional<std::pair<std::string, std::string>> info = std::nullopt) {
        gbutton::RegisterClasses();
        rararc::RegisterClasses();
        if (info) dir.Write(info->first, info->second);
        std::filesystem::current_path(dir.Path());
        form1 = std::make_unique<TForm1>(nullptr);
        startRequests = dialogs.Requests.size();
        form2 = std::make_unique<TForm2>(nullptr);
        form3 = std::make_unique<TForm3>(nullptr);
    }
    ~Windows() {
        form3.reset();
        form2.reset();
        form1.reset();
        Form1 = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
    }

    // The requests the viewer's creation made.
    std::vector<vcl::DialogRequest> ViewerRequests() const {
        return {dialogs.Requests.begin() + static_cast<std::ptrdiff_t>(startRequests), dialogs.Requests.end()};
    }

    vcltest::TempDir dir;
    vcltest::RecordingPresenter dialogs;
    vcltest::BeepRecorder beepRecorder;
    // The click beeps counted since the windows were built.
    int Beeps() const { return static_cast<int>(std::count(beepRecorder.Beeps.begin(), beepRecorder.Beeps.end(), 0xFFFFFFFFu)); }
    std::size_t startRequests = 0;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
};

}  // namespace installertest
