// The application object: its Title and the message loop (Run, ProcessMessages, Terminate).
#pragma once

#include <memory>
#include <string>

#include "component.h"

class QAbstractNativeEventFilter;
class QApplication;
class QEventLoop;

namespace vcl {

class TApplication : public TComponent {
public:
    // Creates the Qt application when there is none yet (and then owns it), and sets the global
    // Application to this object. The 24-bit BMP pictures of pictureFolder are decoded meanwhile
    // on a second thread, for the main window to pick up. Without a display the program ends there
    // with exit code 1 and the line "TITLE: no display to show SHOWN on (why)" (display.h).
    explicit TApplication(const std::string& pictureFolder = {}, const std::string& shown = "its windows");
    ~TApplication() override;

    // The program file's name cut before its first ".", letters after the first lowered.
    std::string Title;

    // The program's icon, which window managers show for all its windows: a picture file or resource.
    void SetIcon(const std::string& picture);

    // The message loop: dispatches messages until a quit request is taken.
    void Run();
    // Dispatches every pending message. A quit request met here is not dispatched: it marks the
    // application as Terminated, and Run ends once control returns to it.
    void ProcessMessages();
    // Posts the quit request; the main window's closing calls this.
    void Terminate();
    bool Terminated() const { return terminated_; }

private:
    class QuitReceiver;
    std::unique_ptr<QApplication> ownedQt_;
    std::unique_ptr<QuitReceiver> quitReceiver_;
    std::unique_ptr<QAbstractNativeEventFilter> foreignClose_;
    bool terminated_ = false;
    QEventLoop* runLoop_ = nullptr;
};

// The one application object of the program, or null.
extern TApplication* Application;

// The title rule applied to a program file's path.
std::string TitleFromPath(const std::string& programPath);

// Application->Title, or the title of the running program's file when there is no application object.
std::string ApplicationTitle();

}  // namespace vcl
