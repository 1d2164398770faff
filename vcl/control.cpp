/*
 * Implements TControl's state changes. Each setter stores its value and pushes it to the widget
 * only when one exists. Visibility depends on a parent together with Visible or Designing. Font
 * changes made while Loading are held back until Loaded. Events reach Dispatch only when a handler
 * is assigned.
 */
#include "control.h"

#include "dispatch.h"

#include <QWidget>

namespace vcl {

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

void TControl::SetWidget(QWidget* widget) {
    widget_ = widget;
    // The widget starts hidden with the stored bounds and enabled state; UpdateWidgetVisibility
    // shows it later.
    widget->hide();
    widget->setGeometry(left_, top_, width_, height_);
    widget->setEnabled(enabled_);
}

void TControl::UpdateWidgetVisibility() {
    // A top-level window's visibility is left alone.
    if (!widget_ || widget_->isWindow()) return;
    // Without a parent the widget would become a window of its own.
    widget_->setVisible(parent_ && (visible_ || designing_));
}

void TControl::SetVisible(bool value) {
    // Setting the same value does nothing, so there is no repeated widget update.
    if (visible_ == value) return;
    visible_ = value;
    UpdateWidgetVisibility();
}

void TControl::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (widget_) {
        widget_->setEnabled(value);
        // A disabled windowed control lets the pointer through to what lies below it.
        if (Windowed()) widget_->setAttribute(Qt::WA_TransparentForMouseEvents, !value);
    }
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    parentFont_ = false;
    FontChanged();
}

void TControl::SetParentFont(bool value) {
    // Turning ParentFont off keeps the inherited font as the control's own, so its look does not
    // jump. Font() is read before the flag changes. SetParentColor works the same way.
    if (!value && parentFont_) font_ = Font();
    parentFont_ = value;
    FontChanged();
}

void TControl::SetColor(TColor color) {
    color_ = color;
    parentColor_ = false;
    ColorChanged();
}

void TControl::SetParentColor(bool value) {
    if (!value && parentColor_) color_ = Color();
    parentColor_ = value;
    ColorChanged();
}

void TControl::FontChanged() {
    if (Loading()) {
        // While loading, several font changes only mark the font pending, and it is applied once
        // in Loaded.
        fontPending_ = true;
        return;
    }
    ApplyFont();
}

void TControl::ApplyFont() {
    if (widget_) widget_->setFont(Font().ToQFont());
    Invalidate();
}

void TControl::Loaded() {
    // The base Loaded runs first, so Loading is already false when the pending font is applied.
    TComponent::Loaded();
    if (fontPending_) {
        fontPending_ = false;
        ApplyFont();
    }
}

void TControl::ColorChanged() { Invalidate(); }

void TControl::Invalidate() {
    // A hidden or unparented widget is not asked to repaint.
    if (widget_ && parent_ && widget_->isVisible()) widget_->update();
}

void TControl::SetDesigning(bool value) {
    designing_ = value;
    UpdateWidgetVisibility();
    Invalidate();
}

void TControl::Click() {
    if (OnClick) Dispatch([this] { OnClick(this); });
}

void TControl::DblClick() {
    if (OnDblClick) Dispatch([this] { OnDblClick(this); });
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) Dispatch([&] { OnMouseDown(this, button, shift, x, y); });
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) Dispatch([&] { OnMouseUp(this, button, shift, x, y); });
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) Dispatch([&] { OnMouseMove(this, shift, x, y); });
}

}  // namespace vcl
