// A windowless control: drawn on its parent's surface, above the windowless controls placed before
// it and below every windowed control; its mouse input comes through its parent.
//
// To make one, derive and override Paint:
//
//   class TSwatch : public vcl::TGraphicControl {
//   public:
//       explicit TSwatch(vcl::TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 30, 30); }
//   protected:
//       void Paint() override {
//           Canvas().Brush.Color = vcl::clRed;
//           Canvas().FillRect(vcl::Rect(0, 0, Width(), Height()));
//           if (Designing()) { Canvas().Pen.Style = vcl::psDash; ... }
//       }
//   };
//
// Paint runs inside the parent's paint cycle with Canvas() set to the control's rectangle, origin
// at its top-left corner; what lies below was painted first (the control is not opaque).
// Invalidate() asks for the next paint and does nothing without a parent or
// while hidden. Width()/Height()/SetBounds() are the control's size; the inherited OnClick,
// OnDblClick, OnMouseDown, OnMouseUp and OnMouseMove are raised by the parent's mouse delivery.
// Designing() is the design-mode flag; an invisible control is painted only in design mode.
#pragma once

#include "canvas.h"
#include "control.h"

namespace vcl {

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;

    TCanvas& Canvas() { return canvas_; }

protected:
    virtual void Paint() {}
    // An opaque control paints its whole rectangle, so nothing below it needs painting first.

private:
    friend class GraphicWidget;
    void PaintWith(QPainter& painter);
    TCanvas canvas_;
};

}  // namespace vcl
