// A release directory under a drive C: of its own, the main window started in it, and a record of
// every box, beep and step of a run, in the order they happened.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "application.h"
#include "command_line.h"
#include "current_dir.h"
#include "dialogs.h"
#include "dispatch.h"
#include "gbutton.h"
#include "gbutton_class.h"
#include "drives.h"
#include "file_search.h"
#include "label.h"
#include "progress_bar.h"
#include "rar_writer.h"
#include "rararc_class.h"
#include "recording_presenter.h"
#include "temp_dir.h"
#include "unit1.h"

namespace installertest {

// Adds each box to the run's log and lets a test act while the box is open.
class LoggingPresenter : public vcltest::RecordingPresenter {
public:
    explicit LoggingPresenter(std::vector<std::string>& log) : log_(log) {}
    int Present(const vcl::DialogRequest& request) override {
        log_.push_back("box " + request.Text);
        if (WhileOpen) WhileOpen(request);
        return RecordingPresenter::Present(request);
    }
    std::function<void(const vcl::DialogRequest&)> WhileOpen;

private:
    std::vector<std::string>& log_;
};

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        gbutton::RegisterClasses();
        rararc::RegisterClasses();
        vcl::SetDriveRoots({drive.Path()});
        std::filesystem::create_directory(Release());
        std::filesystem::create_directory(Target());  // "c:\tmp", the target until OK is pressed
    }

    ~MainWindowTest() override { NamedArchive.clear(); }

    std::string Release() const { return drive / "release"; }
    std::string Target() const { return drive / "tmp"; }

    void WriteArchive(const std::string& name, const rartest::ArchiveLayout& layout) {
        rartest::writeArchive(Release() + "/" + name, layout);
    }
    // An archive of stored entries, each a name and its data.
    void WriteEntries(const std::string& name, std::initializer_list<std::pair<std::string, std::string>> entries) {
        rartest::ArchiveLayout layout;
        for (const auto& [entry, data] : entries) layout.entries.push_back({.name = entry, .data = data});
        WriteArchive(name, layout);
    }
    void WriteRelease(const std::string& name, const std::string& bytes) {
        std::ofstream(Release() + "/" + name, std::ios::binary) << bytes;
    }

    // The program started in the release directory; the run's entries, data blocks and boxes are
    // logged with what the bar and the status label show after the window's handler has run.
    std::unique_ptr<TForm1> Start() {
        vcl::ChDir(Release());
        auto form = std::make_unique<TForm1>(nullptr);
        TForm1* f = form.get();
        auto extracting = f->RAR->OnExtracting;
        f->RAR->OnExtracting = [this, f, extracting](vcl::TObject* s, const RARHeaderData& h) {
            extracting(s, h);
            log.push_back("entry " + f->label1->Caption() + " " + Bar(*f));
            if (AtEntry) AtEntry(*f);
        };
        auto data = f->RAR->OnProcessData;
        f->RAR->OnProcessData = [this, f, data](vcl::TObject* s, unsigned char* a, int n, std::int64_t p) {
            const int result = data(s, a, n, p);
            log.push_back("data " + Bar(*f));
            if (AtData) AtData(*f);
            return result;
        };
        return form;
    }

    // The program started as `Setup PATH` starts it, from the drive's root.
    std::unique_ptr<TForm1> StartNaming(const std::string& path) {
        vcl::ChDir(drive.Path());
        const StartPlace start = EnterStartDirectory("Setup", {path});
        EXPECT_TRUE(start.Proceed) << start.Message;
        NamedArchive = start.Archive;
        return Start();
    }

    static std::string Bar(const TForm1& f) {
        return std::to_string(f.ProgressBar->Min()) + ".." + std::to_string(f.ProgressBar->Max()) + "@" +
               std::to_string(f.ProgressBar->Position());
    }

    static void Handle(const std::function<void()>& handler) { vcl::Dispatch(handler); }

    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& r : dialogs.Requests) texts.push_back(r.Text);
        return texts;
    }

    std::vector<std::string> Extracted() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Target()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    vcltest::TempDir drive;
    std::vector<std::string> log;
    LoggingPresenter dialogs{log};
    vcltest::BeepRecorder beepRecorder;
    const std::vector<unsigned int>& beeps = beepRecorder.Beeps;
    std::function<void(TForm1&)> AtEntry;
    std::function<void(TForm1&)> AtData;

private:
};

// The last name of the current directory's enumeration that matches the mask, as INSTALL's search
// takes it.
inline std::string LastEnumerated(const std::string& mask) {
    std::string last;
    vcl::TSearchRec found;
    if (vcl::FindFirst(mask, vcl::faArchive, found) == 0) {
        do last = found.Name;
        while (vcl::FindNext(found) == 0);
    }
    vcl::FindClose(found);
    return last;
}

inline rartest::EntryLayout Entry(const std::string& name, const std::string& data) {
    rartest::EntryLayout e;
    e.name = name;
    e.data = data;
    return e;
}

}  // namespace installertest
