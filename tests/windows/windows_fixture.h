// The info viewer and the About window built as at start-up, in a fresh start directory, with
// dialogs recorded.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs.h"
#include "gbutton_class.h"
#include "recording_presenter.h"
#include "temp_dir.h"
#include "unit2.h"
#include "unit3.h"

namespace windowstest {

struct Windows {
    // info: the info file's name and bytes, or nothing for a start directory without one.
    explicit Windows(std::optional<std::pair<std::string, std::string>> info = std::nullopt) {
        gbutton::RegisterClasses();
        if (info) dir.Write(info->first, info->second);
        std::filesystem::current_path(dir.Path());
        form2 = std::make_unique<TForm2>(nullptr);
        form3 = std::make_unique<TForm3>(nullptr);
    }
    ~Windows() {
        form3.reset();
        form2.reset();
        Form2 = nullptr;
        Form3 = nullptr;
    }

    // The requests the viewer's creation made.
    const std::vector<vcl::DialogRequest>& ViewerRequests() const { return dialogs.Requests; }

    vcltest::TempDir dir;
    vcltest::RecordingPresenter dialogs;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
};

}  // namespace windowstest
