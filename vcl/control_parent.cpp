// A control's place in its windowed parent: joining and leaving the parent's list of controls,
// telling it of new bounds, and the font and colour taken from it.
#include "control.h"
#include "win_control.h"

#include <QWidget>

#include <algorithm>

namespace vcl {

TControl::~TControl() {
    if (parent_) parent_->RemoveControl(this);
    // A parent's widget may already have taken the widget with it.
    delete widget_.data();
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    if (widget_ && !widget_->isWindow()) widget_->setGeometry(left_, top_, width_, height_);
    if (parent_) parent_->ChildBoundsChanged();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_) parent_->RemoveControl(this);
    parent_ = parent;
    if (widget_) {
        widget_->setParent(parent ? parent->ClientWidget() : nullptr);
        if (parent) widget_->setGeometry(left_, top_, width_, height_);
    }
    if (parent_) parent_->InsertControl(this);
    FontChanged();
    ColorChanged();
    UpdateWidgetVisibility();
}

TFont TControl::Font() const {
    if (parentFont_ && parent_) return parent_->Font();
    return font_;
}

TColor TControl::Color() const {
    if (parentColor_ && parent_) return parent_->Color();
    return color_;
}

}  // namespace vcl
