/*
 * Hooks each TRAR event to a lambda that appends one line naming the event and its arguments, so a
 * test checks the component's behaviour as one list of strings. The handlers answer from the
 * recorder's fields dataAnswer, volumeAnswer and passwords, which a test may change before a run.
 * The recorder keeps references to the component and the log, so both must outlive it.
 */
#include "event_recorder.h"

#include <cstring>

using rararc::TComment;

namespace {
std::string Flag(bool b) { return b ? "1" : "0"; }
}  // namespace

void EventRecorder::Note(vcl::TObject* sender, std::string what) {
    // A sender other than the recorded TRAR is marked in the line, so a handler called with the
    // wrong object fails the log comparison.
    if (sender != &rar) what += " from another sender";
    lines.push_back(std::move(what));
}

void EventRecorder::AnswerWrongPassword(std::deque<std::string> answers) {
    // answers is captured by value and the lambda is mutable, so each call uses up the next answer
    // from its own copy. An empty list, or an empty answer as Cancel, returns false and leaves the
    // password as it was.
    rar.OnWrongPassword = [this, answers](vcl::TObject* s, const RARHeaderData& h, std::string& password) mutable {
        Note(s, "OnWrongPassword(" + rararc::EntryName(h) + "," + password + ")");
        if (answers.empty() || answers.front().empty()) return false;
        password = answers.front();
        answers.pop_front();
        return true;
    };
}

EventRecorder::EventRecorder(rararc::TRAR& arc, std::vector<std::string>& log) : rar(arc), lines(log) {
    rar.OnProcessData = [this](vcl::TObject* s, unsigned char*, int size, std::int64_t position) {
        Note(s, "OnProcessData(" + std::to_string(size) + "," + std::to_string(position) + ")");
        // The handler returns whatever dataAnswer holds at call time, 1 unless a test changes it.
        return dataAnswer;
    };
    rar.OnVolumeChange = [this](vcl::TObject* s, char* name, int mode) {
        Note(s, "OnVolumeChange(" + std::string(name) + "," + std::to_string(mode) + ")");
        return volumeAnswer;
    };
    rar.OnError = [this](vcl::TObject* s, int code) { Note(s, "OnError(" + std::to_string(code) + ")"); };
    rar.OnComment = [this](vcl::TObject* s, const TComment& c) {
        Note(s, "OnComment(" + std::to_string(c.Size) + "," + c.Text + ")");
    };
    rar.OnListFile = [this](vcl::TObject* s, const RARHeaderData& h) { Note(s, "OnListFile(" + rararc::EntryName(h) + ")"); };
    rar.OnExtracting = [this](vcl::TObject* s, const RARHeaderData& h) { Note(s, "OnExtracting(" + rararc::EntryName(h) + ")"); };
    rar.OnExtract = [this](vcl::TObject* s, const RARHeaderData& h, bool ok) {
        Note(s, "OnExtract(" + rararc::EntryName(h) + "," + Flag(ok) + ")");
    };
    rar.OnTesting = [this](vcl::TObject* s, const RARHeaderData& h) { Note(s, "OnTesting(" + rararc::EntryName(h) + ")"); };
    rar.OnTested = [this](vcl::TObject* s, const RARHeaderData& h, bool ok) {
        Note(s, "OnTested(" + rararc::EntryName(h) + "," + Flag(ok) + ")");
    };
    // Fills the password from passwords in turn; with none left, the password stays as the
    // component passed it.
    rar.OnReqPassword = [this](vcl::TObject* s, const RARHeaderData& h, std::string& password) {
        Note(s, "OnReqPassword(" + rararc::EntryName(h) + "," + password + ")");
        if (!passwords.empty()) {
            password = passwords.front();
            passwords.pop_front();
        }
    };
}
