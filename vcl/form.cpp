#include "form.h"

#include "application.h"
#include "dispatch.h"
#include "exceptions.h"
#include "frame_hints.h"

#include <QCloseEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace vcl {
namespace {

TForm* mainForm = nullptr;

// The frame and caption that the border style puts around the client area, as the system of the
// designs drew them: the descriptions give outer sizes in those terms.
std::pair<int, int> FrameExtra(TFormBorderStyle style) {
    switch (style) {
    case bsNone: return {0, 0};
    case bsToolWindow: return {6, 6 + 16};
    case bsSizeToolWin: return {8, 8 + 16};
    case bsSizeable: return {8, 8 + 19};
    default: return {6, 6 + 19};
    }
}

bool FixedSize(TFormBorderStyle style) { return style == bsSingle || style == bsDialog || style == bsToolWindow; }

class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm& form) : form_(form) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        // The form decides: the main form ends the application and stays open until then.
        event->ignore();
        Dispatch([this] { form_.Close(); });
    }

private:
    TForm& form_;
};

}  // namespace

TForm* MainForm() { return mainForm; }
void SetMainForm(TForm* form) { mainForm = form; }

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    if (!mainForm) mainForm = this;
    auto* window = new FormWindow(*this);
    scroll_ = new QScrollArea(window);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The window's scrolling is no stop of the keyboard focus.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setWidgetResizable(true);
    surface_ = new QWidget;
    surface_->setAutoFillBackground(true);
    scroll_->setWidget(surface_);
    scroll_->viewport()->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    SetWidget(window);
    ReceiveMouseAt(surface_);
    TControl::SetVisible(false);
    SetColor(clBtnFace);
    SetAutoScroll(false);
    ApplyWindowFlags();
}

TForm::~TForm() {
    if (mainForm == this) mainForm = nullptr;
}

QWidget* TForm::ClientWidget() const { return surface_; }

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    Window()->setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    ApplyWindowFlags();
    // The size given last stays: the client area, or the outer size whose client follows the frame.
    if (clientSizeGiven_)
        SetClientSize(clientWidth_, clientHeight_);
    else
        SetBounds(Left(), Top(), Width(), Height());
}

void TForm::ApplyWindowFlags() {
    Qt::WindowFlags flags;
    const bool tool = borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin;
    // The main window keeps a task bar button, so it stays a normal window with a tool window's buttons.
    flags = (tool && mainForm != this) ? Qt::Tool : Qt::Window;
    if (borderStyle_ == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else if (tool || borderStyle_ == bsDialog) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        frame_ = FrameRequest{.Sizing = borderStyle_ == bsSizeToolWin};
    } else {
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::WindowMinimizeButtonHint;
        if (!FixedSize(borderStyle_)) flags |= Qt::WindowMaximizeButtonHint;
        frame_ = FrameRequest{.Sizing = !FixedSize(borderStyle_),
                              .Minimize = true,
                              .Maximize = !FixedSize(borderStyle_),
                              .Menu = true};
    }
    const bool shown = Window()->isVisible();
    Window()->setWindowFlags(flags);
    RequestOwnFrame();
    if (shown) Window()->show();
}

void TForm::RequestOwnFrame() {
    if (borderStyle_ != bsNone) RequestFrame(*Window(), frame_);
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (AWidth != Width() || AHeight != Height()) clientSizeGiven_ = false;
    const auto [dx, dy] = FrameExtra(borderStyle_);
    clientWidth_ = std::max(0, AWidth - dx);
    clientHeight_ = std::max(0, AHeight - dy);
    TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    ApplyGeometry();
}

void TForm::SetClientSize(int width, int height) {
    const auto [dx, dy] = FrameExtra(borderStyle_);
    SetBounds(Left(), Top(), width + dx, height + dy);
    clientSizeGiven_ = true;
}

void TForm::ApplyGeometry() {
    QWidget* window = Window();
    window->move(Left(), Top());
    if (FixedSize(borderStyle_)) {
        window->setFixedSize(clientWidth_, clientHeight_);
    } else {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize(clientWidth_, clientHeight_);
    }
}

void TForm::SetAutoScroll(bool value) {
    autoScroll_ = value;
    const Qt::ScrollBarPolicy policy = value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    scroll_->setHorizontalScrollBarPolicy(policy);
    scroll_->setVerticalScrollBarPolicy(policy);
    ControlsChanged();
}

void TForm::ControlsChanged() {
    if (!surface_) return;
    // The surface is never smaller than the area the controls cover, so the view scrolls over it.
    int right = 0, bottom = 0;
    if (autoScroll_)
        for (int i = 0; i < ControlCount(); ++i) {
            right = std::max(right, Controls(i)->Left() + Controls(i)->Width());
            bottom = std::max(bottom, Controls(i)->Top() + Controls(i)->Height());
        }
    surface_->setMinimumSize(right, bottom);
}

void TForm::SetVisible(bool value) {
    TControl::SetVisible(value);
    if (value && !Window()->internalWinId()) {
        // The window manager reads the frame asked for when the window first maps.
        Window()->winId();
        RequestOwnFrame();
    }
    Window()->setVisible(value);
    if (value) FocusActiveControl();
}

void TForm::FocusActiveControl() {
    // The control that had the focus last keeps it; at first it goes to the first in the tab order.
    if (Window()->focusWidget()) return;
    TWinControl* first = nullptr;
    for (int i = 0; i < ControlCount(); ++i) {
        auto* c = dynamic_cast<TWinControl*>(Controls(i));
        if (!c || !c->TabStop() || c->TabOrder() < 0 || !c->Visible() || !c->Enabled() || !c->Widget()) continue;
        if (!first || c->TabOrder() < first->TabOrder()) first = c;
    }
    if (first) first->Widget()->setFocus(Qt::TabFocusReason);
}

void TForm::Show() {
    SetVisible(true);
    Window()->raise();
    Window()->activateWindow();
}

void TForm::Close() {
    if (MainForm() == this) {
        if (Application) Application->Terminate();
        return;
    }
    Hide();
}

void TForm::BindFields() {
    for (const FieldSlot& field : fields_) {
        TComponent* c = FindComponent(field.name);
        if (!c) throw Exception("no component '" + field.name + "' for the field of " + Name);
        if (!field.bind(c)) throw Exception("component '" + field.name + "' is not of its field's class");
    }
}

void TForm::DoCreate() {
    if (OnCreate) Dispatch([this] { OnCreate(this); });
}

void TForm::ColorChanged() {
    TWinControl::ColorChanged();
    for (QWidget* w : {surface_, scroll_->viewport()}) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, ToQColor(Color()));
        w->setPalette(palette);
    }
}

void TForm::ApplyFont() {
    TWinControl::ApplyFont();
    if (surface_) surface_->setFont(Font().ToQFont());
}

}  // namespace vcl
