/*
 * Keeps a windowed control's children in placing order, which both the stacking of their widgets
 * and the hit test for windowless children follow. Each receiver given to ReceiveMouseAt gets a
 * MouseDelivery that asks WindowlessControlAt for the child under the pointer. Removing a child
 * makes every delivery forget it. Font and colour changes repaint this widget's palette and pass
 * on to children that take their parent's font or colour.
 */
#include "win_control.h"

#include "mouse_delivery.h"

#include <QWidget>

#include <algorithm>

namespace vcl {

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) { SetParentColor(false); }

TWinControl::~TWinControl() {
    // Children left behind lose their link to this control.
    for (TControl* c : controls_) c->parent_ = nullptr;
    controls_.clear();
}

void TWinControl::ReceiveMouseAt(QWidget* receiver) {
    // Windowless children lie on the client surface only; a view port's frame or scroll bars are the
    // control's own.
    auto childAt = [this, receiver](int x, int y) {
        // x and y are client coordinates; a receiver other than the client widget finds no
        // windowless child.
        return receiver == ClientWidget() ? WindowlessControlAt(x, y) : nullptr;
    };
    deliveries_.push_back(std::make_unique<MouseDelivery>(*this, *receiver, childAt));
    // A move or press taken here is never passed on to the parent's widget.
    receiver->setAttribute(Qt::WA_NoMousePropagation);
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    QWidget* w = control->Widget();
    if (w) {
        // A new widget goes on top of its siblings.
        w->raise();
        // Windowless controls stack in the order they were placed, all below windowed ones.
        if (!control->Windowed())
            for (TControl* c : controls_)
                if (c->Windowed() && c->Widget()) c->Widget()->raise();
    }
    ControlsChanged();
}

void TWinControl::RemoveControl(TControl* control) {
    // Every occurrence of the control is removed, and each delivery drops it as well.
    std::erase(controls_, control);
    for (auto& d : deliveries_) d->Forget(control);
    ControlsChanged();
}

TControl* TWinControl::WindowlessControlAt(int x, int y) const {
    // Walks from the last-placed child, so a later one wins where children overlap; right and
    // bottom edges lie outside, so a child at Left 10 with Width 5 takes x 10 to 14.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (c->Windowed() || !c->Visible() || !c->Enabled()) continue;
        if (x >= c->Left() && y >= c->Top() && x < c->Left() + c->Width() && y < c->Top() + c->Height()) return c;
    }
    return nullptr;
}

void TWinControl::SetTabOrder(int value) {
    tabOrder_ = value;
    TWinControl* parent = Parent();
    if (!parent) return;
    std::vector<TWinControl*> order;
    for (TControl* c : parent->controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->tabOrder_ >= 0) order.push_back(w);
    std::stable_sort(order.begin(), order.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->tabOrder_ < b->tabOrder_; });
    // Chains neighbours pairwise; a pair where either lacks a widget is skipped.
    for (std::size_t i = 1; i < order.size(); ++i)
        if (order[i - 1]->Widget() && order[i]->Widget())
            QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}

void TWinControl::SetTabStop(bool value) {
    tabStop_ = value;
    // Without a widget only the flag is stored.
    if (Widget()) Widget()->setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus);
}

void TWinControl::ApplyPalette() {
    QWidget* w = Widget();
    // A top-level window keeps its own palette.
    if (!w || w->isWindow()) return;
    QPalette palette = w->palette();
    const QColor back = ToQColor(Color());
    const QColor text = ToQColor(Font().Color);
    // Buttons inside the control (scroll arrows, the drop-down button) keep the desktop's colours.
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window}) palette.setColor(role, back);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) palette.setColor(role, text);
    w->setPalette(palette);
    // Without auto-fill, Qt would not paint the Window colour behind the widget.
    w->setAutoFillBackground(true);
}

void TWinControl::ApplyFont() {
    TControl::ApplyFont();
    ApplyPalette();
    // Children that follow the parent's font apply it again after this control's own font has
    // changed.
    for (TControl* c : controls_)
        if (c->ParentFont()) c->FontChanged();
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    ApplyPalette();
    for (TControl* c : controls_)
        if (c->ParentColor()) c->ColorChanged();
}

}  // namespace vcl
