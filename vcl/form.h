// A top-level window: a client surface on which its controls lie, a caption, a border style, a
// designed position and size, and the closing rules of the application.
//
// A window class derives from TForm, names its handlers and its fields, then reads its
// description, which creates its controls, binds their events and runs OnCreate:
//
//   class TForm3 : public vcl::TForm {
//   public:
//       explicit TForm3(vcl::TComponent* AOwner) : TForm(AOwner) {
//           Handler("FormMouseMove", &TForm3::FormMouseMove);
//           Field("Label1", Label1);
//           ReadDescription(":/windows/Unit3.form");
//       }
//       vcl::TLabel* Label1 = nullptr;
//       void FormMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
//   };
//
// The first form made is the application's main form: closing it (Close, its close box) posts the
// application's quit request and leaves the window open until the run in progress returns;
// closing any other form hides it.
#pragma once

#include "frame_hints.h"
#include "handler_table.h"
#include "win_control.h"

#include <functional>
#include <string>
#include <vector>

class QScrollArea;

namespace vcl {

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    // Scroll bars appear when the window is smaller than the area its controls cover.
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool value);

    // Left, Top, Width, Height are the outer window's; the client area is that less the frame
    // and caption of the border style.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    int ClientWidth() const override { return clientWidth_; }
    int ClientHeight() const override { return clientHeight_; }
    void SetClientWidth(int value) { SetClientSize(value, clientHeight_); }
    void SetClientHeight(int value) { SetClientSize(clientWidth_, value); }
    void SetClientSize(int width, int height);

    // Showing gives the keyboard focus to the control that had it last, or else to the first
    // control in the tab order that takes it.
    void SetVisible(bool value) override;
    // Visible and in front.
    void Show();
    void Close();

    TNotifyEvent OnCreate;

    QWidget* ClientWidget() const override;
    QWidget* Window() const { return Widget(); }

    THandlerTable& Handlers() { return handlers_; }
    // Fills the fields named with Field from the components of those names; raises Exception
    // when one is missing or of another class.
    void BindFields();

protected:
    // Names a handler of this form for the description's event bindings.
    template <class Form, class R, class... Args>
    void Handler(const std::string& name, R (Form::*method)(Args...)) {
        Form* self = static_cast<Form*>(this);
        handlers_.Add(name, std::function<R(Args...)>([self, method](Args... args) { return (self->*method)(args...); }));
    }
    // Names a field that the description's component of that name fills.
    template <class T>
    void Field(const std::string& name, T*& slot) {
        fields_.push_back({name, [&slot](TComponent* c) { return (slot = dynamic_cast<T*>(c)) != nullptr; }});
    }
    // Creates the controls of the description (a file or a ":/" resource), binds the events and
    // fields, then runs OnCreate through the dispatch point. A fault of the description raises
    // EDescriptionError.
    void ReadDescription(const std::string& path);
    void DoCreate();

    void ColorChanged() override;
    void ApplyFont() override;
    void ControlsChanged() override;

private:
    struct FieldSlot {
        std::string name;
        std::function<bool(TComponent*)> bind;
    };
    void ApplyGeometry();
    void ApplyWindowFlags();
    // Asks the window manager for the border style's frame.
    void RequestOwnFrame();
    void FocusActiveControl();

    std::string caption_;
    TFormBorderStyle borderStyle_ = bsSizeable;
    FrameRequest frame_;
    bool autoScroll_ = false;
    bool clientSizeGiven_ = false;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    QScrollArea* scroll_ = nullptr;
    QWidget* surface_ = nullptr;
    THandlerTable handlers_;
    std::vector<FieldSlot> fields_;
};

// The application's main form, or null.
TForm* MainForm();
void SetMainForm(TForm* form);

}  // namespace vcl
