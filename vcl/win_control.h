// A control with a window of its own (edit box, memo, list, form): it parents other controls and
// takes its own mouse input; the windowless controls placed on it get theirs through it.
#pragma once

#include "control.h"

#include <memory>
#include <vector>

namespace vcl {

class MouseDelivery;

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    bool Windowed() const override { return true; }
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }

    // The widget on which the child controls lie, in client coordinates.
    virtual QWidget* ClientWidget() const { return Widget(); }

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int value);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value);
    // The windowless child that takes a move or press at (x, y): the topmost visible and enabled
    // one, later-placed above earlier; null where none lies.
    TControl* WindowlessControlAt(int x, int y) const;

protected:
    // Mouse events arriving at this widget (the widget itself, or a view port inside it) are
    // delivered to this control and its windowless children.
    void ReceiveMouseAt(QWidget* receiver);
    virtual void ControlsChanged() {}
    void ApplyFont() override;
    void ColorChanged() override;
    // Background and text colours of the widget from Color and the font's colour.
    void ApplyPalette();

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    void ChildBoundsChanged() { ControlsChanged(); }
    std::vector<TControl*> controls_;
    std::vector<std::unique_ptr<MouseDelivery>> deliveries_;
    int tabOrder_ = -1;
    bool tabStop_ = true;
};

}  // namespace vcl
